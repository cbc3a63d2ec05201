#include "reply/matcher.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "base/stop_words.h"

namespace zorvan {
namespace {

// A word of the phrase that counts, by key, with how many times the phrase
// holds it: a word said twice counts twice against each equal variant word.
struct Counted {
  WordId key;
  int times;
};

struct Best {
  int score = 0;
  int record = -1;
  int fullScore = 0;
  int fullRecord = -1;

  // Records come in increasing order: among equal scores the first stays.
  void consider(int record, int score, int wordCount) {
    if (score > this->score) {
      this->score = score;
      this->record = record;
    }
    if (score == wordCount && score > fullScore) {
      fullScore = score;
      fullRecord = record;
    }
  }

  // The highest score wins; at that score a complete variant beats a partial one.
  std::optional<int> result() const {
    if (score <= 0) return std::nullopt;
    return fullScore == score ? fullRecord : record;
  }
};

std::optional<int> visitPlaces(ChatState* state, const Counted* counted, std::size_t countedKeys) {
  ChatState& s = *state;
  const WordIndex& index = s.variantWords;
  const auto recordCount = static_cast<std::size_t>(s.recordCount);
  // Every score is 0 but those of the variants holding a word scored last
  // time: clear those, and the table is as if every entry had been cleared.
  for (const WordId key : s.scoredKeys) {
    for (const Place place : index.placesOf(key)) {
      const auto record = static_cast<std::size_t>(recordOf(place));
      if (record < recordCount) s.matchCounts[record][variantOf(place)] = 0;
    }
  }
  s.scoredKeys.clear();

  // A variant's score is the sum, over its words, of the times the phrase
  // holds that word.
  int top = 0;
  for (std::size_t k = 0; k < countedKeys; ++k) {
    s.scoredKeys.push_back(counted[k].key);
    for (const Place place : index.placesOf(counted[k].key)) {
      const auto record = static_cast<std::size_t>(recordOf(place));
      if (record >= recordCount) continue;
      int& score = s.matchCounts[record][variantOf(place)];
      score += counted[k].times;
      top = std::max(top, score);
    }
  }
  if (top <= 0) return std::nullopt;

  // Only the variants with the top score can win: the lowest record holding
  // a complete one, else the lowest record holding any.
  int topRecord = INT_MAX;
  int topFullRecord = INT_MAX;
  for (std::size_t k = 0; k < countedKeys; ++k) {
    for (const Place place : index.placesOf(counted[k].key)) {
      const int record = recordOf(place);
      if (static_cast<std::size_t>(record) >= recordCount) continue;
      const int variant = variantOf(place);
      if (s.matchCounts[record][variant] != top) continue;
      topRecord = std::min(topRecord, record);
      if (top == s.variantWordCounts[record][variant])
        topFullRecord = std::min(topFullRecord, record);
    }
  }
  return topFullRecord != INT_MAX ? topFullRecord : topRecord;
}

std::optional<int> scanVariants(ChatState* state, const Counted* counted, std::size_t countedKeys) {
  ChatState& s = *state;
  const WordIndex& index = s.variantWords;
  std::vector<std::uint8_t> timesOfKey(index.wordCount());
  for (std::size_t k = 0; k < countedKeys; ++k) {
    timesOfKey[counted[k].key] = static_cast<std::uint8_t>(counted[k].times);
  }
  // Every entry is written, so nothing needs clearing first.
  s.scoredKeys.clear();
  for (std::size_t k = 0; k < countedKeys; ++k) s.scoredKeys.push_back(counted[k].key);

  Best best;
  for (int i = 0; i < s.recordCount; ++i) {
    const WordIndex::Record variants = index[i];
    for (int v = 0; v < s.variantCounts[i]; ++v) {
      int score = 0;
      for (const WordId id : variants[v].ids()) score += timesOfKey[index.keyOf(id)];
      s.matchCounts[i][v] = score;
      if (score > 0) best.consider(i, score, s.variantWordCounts[i][v]);
    }
  }
  return best.result();
}

}  // namespace

std::optional<int> findBestRecord(ChatState* state) {
  return findBestRecord(state, MatchWay::cheaper);
}

std::optional<int> findBestRecord(ChatState* state, MatchWay way) {
  ChatState& s = *state;
  // Words parsed by other paths than parseRecords are indexed here.
  s.variantWords.updatePlaces();
  const WordIndex& index = s.variantWords;
  s.matchCounts.resize(s.recordCount);

  // A word no variant holds cannot score, stop word or not.
  std::array<Counted, kMaxInputWords> counted;
  std::size_t countedKeys = 0;
  std::size_t places = 0;
  for (int j = 0; j < s.inputWordCount && j < kMaxInputWords; ++j) {
    const WordId key = index.findKey(s.inputWords[j]);
    if (key == kNoWord || isStopWord(s, s.inputWords[j])) continue;
    std::size_t k = 0;
    while (k < countedKeys && counted[k].key != key) ++k;
    if (k == countedKeys) {
      counted[countedKeys++] = {key, 0};
      places += index.placesOf(key).size();
    }
    ++counted[k].times;
  }

  if (way == MatchWay::cheaper) {
    // Visiting a place costs about three times what scanning a word does: it
    // is cleared on the next reply, scored, and read back to choose.
    std::size_t clearing = 0;
    for (const WordId key : s.scoredKeys) clearing += index.placesOf(key).size();
    way = clearing + 2 * places > index.occurrenceCount() / 2 ? MatchWay::scanVariants
                                                              : MatchWay::visitPlaces;
  }
  return way == MatchWay::scanVariants ? scanVariants(state, counted.data(), countedKeys)
                                       : visitPlaces(state, counted.data(), countedKeys);
}

}  // namespace zorvan
