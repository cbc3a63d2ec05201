#include "reply/matcher.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "base/stop_words.h"

namespace zorvan {
namespace {

// A word of the phrase that counts, by key, with how many times the phrase
// holds it: a word said twice counts twice against each equal variant word.
struct Counted {
  WordId key;
  int times;
};

}  // namespace

std::optional<int> findBestRecord(ChatState* state) {
  return findBestRecord(state, MatchWay::cheaper);
}

std::optional<int> findBestRecord(ChatState* state, MatchWay way) {
  ChatState& s = *state;
  // Words parsed by other paths than parseRecords are indexed here.
  s.variantWords.updatePlaces();
  const WordIndex& index = s.variantWords;
  const auto recordCount = static_cast<std::size_t>(s.recordCount);
  s.matchCounts.resize(recordCount);

  // A word no variant holds cannot score, stop word or not.
  std::array<Counted, kMaxInputWords> counted;
  std::size_t countedKeys = 0;
  for (int j = 0; j < s.inputWordCount && j < kMaxInputWords; ++j) {
    const WordId key = index.findKey(s.inputWords[j]);
    if (key == kNoWord || isStopWord(s, s.inputWords[j])) continue;
    std::size_t k = 0;
    while (k < countedKeys && counted[k].key != key) ++k;
    if (k == countedKeys) counted[countedKeys++] = {key, 0};
    ++counted[k].times;
  }

  // Every score is 0 but those of the variants holding a word scored last
  // time: clear those, or the whole table when they are many.
  if (way == MatchWay::cheaper) {
    std::size_t postings = 0;
    for (const WordId key : s.scoredKeys) postings += index.postingsOf(key).size();
    way =
        postings * 8 > recordCount * kMaxVariants ? MatchWay::clearTable : MatchWay::clearPostings;
  }
  if (way == MatchWay::clearPostings) {
    for (const WordId key : s.scoredKeys) {
      for (const Posting posting : index.postingsOf(key)) {
        const Place place = placeIn(posting);
        s.matchCounts[recordOf(place)][variantOf(place)] = 0;
      }
    }
  }
  s.scoredKeys.clear();
  for (std::size_t k = 0; k < countedKeys; ++k) s.scoredKeys.push_back(counted[k].key);

  // A variant's score is the sum, over its words, of the times the phrase
  // holds that word. Scores only grow, so the winner can be kept on the way:
  // the top score so far, and the first places (the lowest records) at that
  // score, of any variant and of a complete one. A place that reaches the
  // final top score is never displaced afterwards, since no score goes above
  // it; lower scores reached on the way are dropped when the top rises.
  //
  // The table is gone through a block of records at a time, every word's
  // postings in the block (postings come in record order), so that the
  // block's scores stay in the nearest cache while they are added up. A
  // table cleared whole is cleared block by block, just before. A phrase
  // whose words are in few variants touches little of the table: its
  // postings are gone through in one block.
  std::array<const Posting*, kMaxInputWords> next{};
  std::array<const Posting*, kMaxInputWords> end{};
  std::size_t countedPostings = 0;
  for (std::size_t k = 0; k < countedKeys; ++k) {
    const std::span<const Posting> list = index.postingsOf(counted[k].key);
    next[k] = list.data();
    end[k] = list.data() + list.size();
    countedPostings += list.size();
  }
  const int blockRecords = countedPostings < 4096 ? std::max(s.recordCount, 1) : 512;
  constexpr Place kNone = UINT32_MAX;
  // A place is the position of its variant's score in the table read as one
  // run of scores, record after record.
  static_assert(kPlaceVariants == kMaxVariants);
  static_assert(sizeof(std::array<MatchCount, kMaxVariants>) == kMaxVariants * sizeof(MatchCount));
  MatchCount* const cells = s.matchCounts.empty() ? nullptr : s.matchCounts.front().data();
  int top = 0;
  Place topPlace = kNone;
  Place topCompletePlace = kNone;
  for (int blockStart = 0; blockStart < s.recordCount; blockStart += blockRecords) {
    const int blockEnd = std::min(blockStart + blockRecords, s.recordCount);
    if (way == MatchWay::clearTable) {
      std::fill(s.matchCounts.begin() + blockStart, s.matchCounts.begin() + blockEnd,
                std::array<MatchCount, kMaxVariants>{});
    }
    // The block's postings are those below the first place of the next block.
    const Posting limit = postingOf(placeOf(blockEnd, 0), 0, 0);
    for (std::size_t k = 0; k < countedKeys; ++k) {
      const int times = counted[k].times;
      const Posting* posting = next[k];
      for (; posting != end[k] && *posting < limit; ++posting) {
        const Posting entry = *posting;
        const Place place = placeIn(entry);
        MatchCount& cell = cells[place];
        const int score = cell + times * timesOf(entry);
        cell = static_cast<MatchCount>(score);
        if (score < top) continue;
        const bool complete = score == wordsOf(entry);
        if (score > top) {
          top = score;
          topPlace = place;
          topCompletePlace = complete ? place : kNone;
        } else {
          topPlace = std::min(topPlace, place);
          if (complete) topCompletePlace = std::min(topCompletePlace, place);
        }
      }
      next[k] = posting;
    }
  }
  if (top <= 0) return std::nullopt;
  return recordOf(topCompletePlace != kNone ? topCompletePlace : topPlace);
}

}  // namespace zorvan
