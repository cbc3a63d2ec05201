/*
 * Decides whether a match is more than a guess: either a stored variant was said whole, or some
 * matched word is held by few different questions. judgeMatch compares the record's stored words
 * with the phrase's and lists those the match rests on. isSureMatch gives only the yes or no, and
 * for an exact match works from scoredKeys and the postings without comparing words, so scoredKeys
 * must still belong to the phrase judged. Both take their mark from frequentWordQuestions and
 * share the question hashes kept in matcher.
 */
#include "reply/sure_match.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "base/lookalike.h"
#include "base/russian_stem.h"
#include "base/stop_words.h"
#include "text/latin_case.h"

namespace zorvan {
namespace {

// The hash of record's question, computed once until the record is parsed
// afresh; never 0.
std::uint64_t questionHash(const KnowledgeBase& base, MatcherState* matcher, int record) {
  std::vector<std::uint64_t>& hashes = matcher->questionHashes;
  // dropScoresFrom cuts this list at the first record parsed afresh, so growing it again gives
  // those records 0, which means not yet computed.
  if (hashes.size() < static_cast<std::size_t>(base.recordCount)) {
    hashes.resize(static_cast<std::size_t>(base.recordCount), 0);
  }
  std::uint64_t& hash = hashes[static_cast<std::size_t>(record)];
  // Setting the lowest bit keeps a computed hash from being 0, at the price that two hashes
  // differing only in that bit count as one question.
  if (hash == 0) hash = std::hash<std::string_view>{}(base.questions[record]) | 1;
  return hash;
}

// Different questions of the records holding the key, counted up to limit
// (two questions of the same 64-bit hash count once).
int questionsHolding(const KnowledgeBase& base, MatcherState* matcher, WordId key, int limit) {
  std::vector<std::uint64_t> seen;
  seen.reserve(static_cast<std::size_t>(limit));
  int lastRecord = -1;
  for (const Posting posting : base.variantWords.postingsOf(key)) {
    const int record = recordOf(placeIn(posting));
    // Neighbouring postings of one record are passed over before any hash is looked up.
    if (record == lastRecord || record >= base.recordCount) continue;
    lastRecord = record;
    const std::uint64_t hash = questionHash(base, matcher, record);
    if (std::find(seen.begin(), seen.end(), hash) != seen.end()) continue;
    seen.push_back(hash);
    // A result equal to limit therefore means "limit or more": with limit 3, a word held by 50
    // questions gives 3.
    if (static_cast<int>(seen.size()) >= limit) break;
  }
  return static_cast<int>(seen.size());
}

int questionsHolding(const KnowledgeBase& base, MatcherState* matcher, std::string_view word,
                     int limit) {
  const WordId key = base.variantWords.findKey(word);
  return key == kNoWord ? 0 : questionsHolding(base, matcher, key, limit);
}

// The phrase's words that count: not stop words; for the second look, their
// forms for likeness, smileys alone left out.
std::vector<std::string> countingWords(const KnowledgeBase& base, const MatcherState& matcher,
                                       bool similar) {
  std::vector<std::string> words;
  for (int j = 0; j < matcher.inputWordCount && j < kMaxInputWords; ++j) {
    const std::string& word = matcher.inputWords[j];
    if (isStopWord(base, word)) continue;
    if (!similar) {
      words.push_back(word);
      continue;
    }
    // The same filter as in scoreLikeVariants, so the judgement rests on the words that look
    // scored by.
    std::string form = lookalikeForm(word);
    if (form.empty() || isStopWord(base, form)) continue;
    words.push_back(std::move(form));
  }
  return words;
}

bool alike(std::string_view stored, std::string_view word, bool similar) {
  if (!similar) return equalsIgnoringLatinCase(stored, word);
  // Only the stored word is brought to its form here; for the second look, word must already be
  // one, as countingWords leaves it.
  const std::string form = lookalikeForm(stored);
  if (form.empty()) return false;
  return form == word || russianStem(form) == russianStem(word) || withinOneTypo(form, word);
}

}  // namespace

int frequentWordQuestions(const KnowledgeBase& base) {
  // The division rounds up: 600 records give 799 / 200 = 3, 601 give 800 / 200 = 4, and small
  // bases stay at 3.
  return std::max(kFewestFrequent,
                  (base.recordCount + kFrequentPerRecords - 1) / kFrequentPerRecords);
}

SureVerdict judgeMatch(const KnowledgeBase& base, MatcherState* matcher, int record, bool similar) {
  SureVerdict verdict;
  verdict.frequentAt = frequentWordQuestions(base);
  // A record outside the base leaves the verdict at its defaults: sure, with no resting words.
  if (record < 0 || record >= base.recordCount) return verdict;
  const std::vector<std::string> words = countingWords(base, *matcher, similar);
  const auto variants = base.variantWords[static_cast<std::size_t>(record)];
  bool anyRare = false;
  for (std::size_t v = 0; v < variants.size(); ++v) {
    const auto variant = variants[v];
    // A variant without words must not pass as said whole.
    bool whole = variant.size() > 0;
    for (std::size_t w = 0; w < variant.size(); ++w) {
      const std::string_view stored = variant[w];
      const bool matched = std::any_of(words.begin(), words.end(), [&](const std::string& word) {
        return alike(stored, word, similar);
      });
      // Worked out before the skip below, so that a word already listed from an earlier variant
      // still counts towards this one.
      whole = whole && matched;
      const bool listed = std::any_of(verdict.restsOn.begin(), verdict.restsOn.end(),
                                      [&](const RestingWord& r) { return r.word == stored; });
      if (!matched || listed) continue;
      const int questions = questionsHolding(base, matcher, stored, verdict.frequentAt);
      // The count stops at frequentAt, so a smaller number is exact and the word is rare.
      anyRare = anyRare || questions < verdict.frequentAt;
      verdict.restsOn.push_back({std::string(stored), questions});
    }
    verdict.wholeQuestion = verdict.wholeQuestion || whole;
  }
  verdict.sure = verdict.wholeQuestion || anyRare || verdict.restsOn.empty();
  return verdict;
}

bool isSureMatch(const KnowledgeBase& base, MatcherState* matcher, int record, bool similar) {
  if (similar) return judgeMatch(base, matcher, record, similar).sure;
  // By the postings of the phrase's counted words at the record alone: a
  // word of fewer variants than the mark is held by fewer questions still.
  const int frequentAt = frequentWordQuestions(base);
  // The two bounds enclose the postings of this record, from its first place up to the next
  // record's first; the binary searches rely on postings being sorted.
  const Posting first = postingOf(placeOf(record, 0), 0, 0);
  const Posting after = postingOf(placeOf(record + 1, 0), 0, 0);
  std::array<std::span<const Posting>, kMaxInputWords> held;
  std::array<WordId, kMaxInputWords> heldKeys{};
  std::size_t heldCount = 0;
  for (const WordId key : matcher->scoredKeys) {
    const std::span<const Posting> postings = base.variantWords.postingsOf(key);
    const auto from = std::lower_bound(postings.begin(), postings.end(), first);
    const auto to = std::lower_bound(from, postings.end(), after);
    if (from == to || heldCount == held.size()) continue;
    // Tested only once the word is known to stand in this record: a rare word found elsewhere says
    // nothing about this match.
    if (postings.size() < static_cast<std::size_t>(frequentAt)) return true;
    held[heldCount] = std::span<const Posting>(from, to);
    heldKeys[heldCount++] = key;
  }
  // A variant whose every word the phrase holds.
  std::array<int, kMaxVariants> covered{};
  // Each key adds the number of times it stands in the variant. For a variant "a b a", "a" adds 2
  // and "b" adds 1, which reaches its word count of 3.
  for (std::size_t k = 0; k < heldCount; ++k) {
    for (const Posting posting : held[k]) {
      const int variant = static_cast<int>(variantOf(placeIn(posting)));
      covered[variant] += timesOf(posting);
      if (covered[variant] == wordsOf(posting)) return true;
    }
  }
  // Many postings may still mean few questions: a word in ten records that share one question
  // counts once. This needs a walk over the postings, so it comes after the cheaper tests.
  for (std::size_t k = 0; k < heldCount; ++k) {
    if (questionsHolding(base, matcher, heldKeys[k], frequentAt) < frequentAt) return true;
  }
  // With no counted word at the record there is nothing to judge, which is sure, as an empty
  // restsOn is in judgeMatch.
  return heldCount == 0;
}

}  // namespace zorvan
