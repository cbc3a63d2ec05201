#include "reply/near_miss.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/lookalike.h"
#include "base/russian_stem.h"
#include "base/stop_words.h"

namespace zorvan {

std::vector<LikeScore> scoreLikeVariants(ChatState* state) {
  ChatState& s = *state;
  s.variantWords.updatePlaces();
  const WordIndex& index = s.variantWords;
  s.nearMissIndex.update(index);
  const std::size_t places = static_cast<std::size_t>(s.recordCount) * kPlaceVariants;
  if (s.nearMissCounts.size() < places) s.nearMissCounts.resize(places, 0);

  std::vector<WordId> like;
  for (int j = 0; j < s.inputWordCount && j < kMaxInputWords; ++j) {
    const std::string& word = s.inputWords[j];
    if (isStopWord(s, word)) continue;
    const std::string form = lookalikeForm(word);
    // "ну)" is the stop word "ну"; ")))" alone is nothing to compare.
    if (form.empty() || isStopWord(s, form)) continue;
    like.clear();
    s.nearMissIndex.findLike(index, form, russianStem(form), &like);
    std::sort(like.begin(), like.end());
    like.erase(std::unique(like.begin(), like.end()), like.end());
    for (const WordId key : like) {
      for (const Posting posting : index.postingsOf(key)) {
        const Place place = placeIn(posting);
        if (place >= places) continue;
        if (s.nearMissCounts[place] == 0) s.nearMissPlaces.push_back(place);
        s.nearMissCounts[place] =
            static_cast<MatchCount>(s.nearMissCounts[place] + timesOf(posting));
      }
    }
  }
  std::vector<LikeScore> scores;
  scores.reserve(s.nearMissPlaces.size());
  for (const Place place : s.nearMissPlaces) {
    scores.push_back({place, s.nearMissCounts[place]});
    s.nearMissCounts[place] = 0;
  }
  s.nearMissPlaces.clear();
  return scores;
}

std::optional<int> findNearMissRecord(ChatState* state) {
  const ChatState& s = *state;
  // The highest score, a complete variant before an incomplete one, then the
  // lowest place (hence record), among the variants scoring at least half.
  int top = 0;
  bool topComplete = false;
  Place winner = 0;
  for (const auto [place, score] : scoreLikeVariants(state)) {
    const int words = s.variantWordCounts[recordOf(place)][variantOf(place)];
    if (score * 2 < words) continue;
    const bool complete = score == words;
    const bool better = score > top || (score == top && complete && !topComplete) ||
                        (score == top && complete == topComplete && place < winner);
    if (!better) continue;
    top = score;
    topComplete = complete;
    winner = place;
  }
  if (top == 0) return std::nullopt;
  return recordOf(winner);
}

}  // namespace zorvan
