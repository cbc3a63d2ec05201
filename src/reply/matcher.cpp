#include "reply/matcher.h"

#include <array>

#include "base/stop_words.h"

namespace zorvan {

std::optional<int> findBestRecord(ChatState* state) {
  ChatState& s = *state;
  const WordIndex& index = s.variantWords;
  const auto recordCount = static_cast<std::size_t>(s.recordCount);

  // Every score is 0 but those of the variants holding a word scored last
  // time: clear those, and the table is as if every entry had been cleared.
  s.matchCounts.resize(recordCount);
  for (const WordId key : s.scoredKeys) {
    for (const Place place : index.placesOf(key)) {
      const auto record = static_cast<std::size_t>(recordOf(place));
      if (record < recordCount) s.matchCounts[record][variantOf(place)] = 0;
    }
  }
  s.scoredKeys.clear();

  // The words of the phrase that count, by key, each with how many times it
  // occurs: a word said twice counts twice against each equal variant word.
  // A word no variant holds cannot score, stop word or not.
  struct Counted {
    WordId key;
    int times;
  };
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

  // A variant's score is the sum, over its words, of the times the phrase
  // holds that word.
  for (std::size_t k = 0; k < countedKeys; ++k) {
    s.scoredKeys.push_back(counted[k].key);
    for (const Place place : index.placesOf(counted[k].key)) {
      const auto record = static_cast<std::size_t>(recordOf(place));
      if (record < recordCount) s.matchCounts[record][variantOf(place)] += counted[k].times;
    }
  }

  // The highest score wins; at that score a complete variant beats a partial
  // one, and among equals the lowest record wins.
  int bestScore = 0;
  int bestRecord = -1;
  int bestFullScore = 0;
  int bestFullRecord = -1;
  for (std::size_t k = 0; k < countedKeys; ++k) {
    for (const Place place : index.placesOf(counted[k].key)) {
      const int record = recordOf(place);
      if (static_cast<std::size_t>(record) >= recordCount) continue;
      const int variant = variantOf(place);
      const int score = s.matchCounts[record][variant];
      if (score > bestScore || (score == bestScore && record < bestRecord)) {
        bestScore = score;
        bestRecord = record;
      }
      if (score == s.variantWordCounts[record][variant] &&
          (score > bestFullScore || (score == bestFullScore && record < bestFullRecord))) {
        bestFullScore = score;
        bestFullRecord = record;
      }
    }
  }
  if (bestScore <= 0) return std::nullopt;
  return bestFullScore == bestScore ? bestFullRecord : bestRecord;
}

}  // namespace zorvan
