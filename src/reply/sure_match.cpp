#include "reply/sure_match.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "base/lookalike.h"
#include "base/russian_stem.h"
#include "base/stop_words.h"
#include "text/latin_case.h"

namespace zorvan {
namespace {

// Different questions of the records holding the word, counted up to limit.
int questionsHolding(const KnowledgeBase& base, std::string_view word, int limit) {
  const WordIndex& index = base.variantWords;
  const WordId key = index.findKey(word);
  if (key == kNoWord) return 0;
  std::unordered_set<std::string_view> seen;
  int lastRecord = -1;
  for (const Posting posting : index.postingsOf(key)) {
    const int record = recordOf(placeIn(posting));
    if (record == lastRecord || record >= base.recordCount) continue;
    lastRecord = record;
    seen.insert(base.questions[record]);
    if (static_cast<int>(seen.size()) >= limit) break;
  }
  return static_cast<int>(seen.size());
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
    std::string form = lookalikeForm(word);
    if (form.empty() || isStopWord(base, form)) continue;
    words.push_back(std::move(form));
  }
  return words;
}

bool alike(std::string_view stored, std::string_view word, bool similar) {
  if (!similar) return equalsIgnoringLatinCase(stored, word);
  const std::string form = lookalikeForm(stored);
  if (form.empty()) return false;
  return form == word || russianStem(form) == russianStem(word) || withinOneTypo(form, word);
}

}  // namespace

int frequentWordQuestions(const KnowledgeBase& base) {
  return std::max(kFewestFrequent,
                  (base.recordCount + kFrequentPerRecords - 1) / kFrequentPerRecords);
}

SureVerdict judgeMatch(const KnowledgeBase& base, const MatcherState& matcher, int record,
                       bool similar) {
  SureVerdict verdict;
  verdict.frequentAt = frequentWordQuestions(base);
  if (record < 0 || record >= base.recordCount) return verdict;
  const std::vector<std::string> words = countingWords(base, matcher, similar);
  const auto variants = base.variantWords[static_cast<std::size_t>(record)];

  // The variant the matcher takes: the highest score, a complete one first.
  int bestVariant = -1;
  int bestScore = 0;
  bool bestComplete = false;
  for (std::size_t v = 0; v < variants.size(); ++v) {
    const auto variant = variants[v];
    int score = 0;
    for (std::size_t w = 0; w < variant.size(); ++w) {
      for (const std::string& word : words) score += alike(variant[w], word, similar) ? 1 : 0;
    }
    const bool complete = score == static_cast<int>(variant.size());
    if (score > bestScore || (score == bestScore && score > 0 && complete && !bestComplete)) {
      bestVariant = static_cast<int>(v);
      bestScore = score;
      bestComplete = complete;
    }
  }
  if (bestVariant < 0) return verdict;

  const auto variant = variants[static_cast<std::size_t>(bestVariant)];
  bool anyRare = false;
  verdict.wholeQuestion = true;
  for (std::size_t w = 0; w < variant.size(); ++w) {
    const std::string_view stored = variant[w];
    const bool matched = std::any_of(words.begin(), words.end(), [&](const std::string& word) {
      return alike(stored, word, similar);
    });
    verdict.wholeQuestion = verdict.wholeQuestion && matched;
    const bool listed = std::any_of(verdict.restsOn.begin(), verdict.restsOn.end(),
                                    [&](const RestingWord& r) { return r.word == stored; });
    if (!matched || listed) continue;
    const int questions = questionsHolding(base, stored, verdict.frequentAt);
    anyRare = anyRare || questions < verdict.frequentAt;
    verdict.restsOn.push_back({std::string(stored), questions});
  }
  verdict.sure = verdict.wholeQuestion || anyRare || verdict.restsOn.empty();
  return verdict;
}

}  // namespace zorvan
