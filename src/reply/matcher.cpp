#include "reply/matcher.h"

#include <algorithm>
#include <array>
#include <cstdint>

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
  if (way == MatchWay::clearTable) {
    std::fill(s.matchCounts.begin(), s.matchCounts.end(), std::array<MatchCount, kMaxVariants>{});
  } else {
    for (const WordId key : s.scoredKeys) {
      for (const Posting posting : index.postingsOf(key)) {
        const Place place = placeIn(posting);
        s.matchCounts[recordOf(place)][variantOf(place)] = 0;
      }
    }
  }
  s.scoredKeys.clear();

  // A variant's score is the sum, over its words, of the times the phrase
  // holds that word, added up key by key. The winner is kept on the way as
  // the largest of (score, complete, lowest place first), packed in one
  // number: scores only grow, so a variant's earlier, lower scores never
  // outrank the final top score, and at the top score a complete variant
  // beats an incomplete one and a lower record a higher one.
  constexpr Place kPlaceMask = (Place{1} << kPlaceBits) - 1;
  std::uint64_t best = 0;
  for (std::size_t k = 0; k < countedKeys; ++k) {
    s.scoredKeys.push_back(counted[k].key);
    const auto times = static_cast<std::uint32_t>(counted[k].times);
    for (const Posting posting : index.postingsOf(counted[k].key)) {
      const Place place = placeIn(posting);
      MatchCount& cell = s.matchCounts[recordOf(place)][variantOf(place)];
      const std::uint64_t score = cell + times * static_cast<std::uint32_t>(timesOf(posting));
      cell = static_cast<MatchCount>(score);
      const std::uint64_t complete = score == static_cast<std::uint64_t>(wordsOf(posting)) ? 1 : 0;
      best = std::max(
          best, (score << (kPlaceBits + 1)) | (complete << kPlaceBits) | (kPlaceMask - place));
    }
  }
  if (best == 0) return std::nullopt;
  return recordOf(kPlaceMask - static_cast<Place>(best & kPlaceMask));
}

}  // namespace zorvan
