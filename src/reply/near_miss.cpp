/*
 * Scores stored variants by the words in them that are like the phrase's, then picks one record
 * from those scores. Each counted phrase word leads through nearMissIndex to like keys, and their
 * postings lead to the places whose scores grow. The sums build up in nearMissCounts, a table kept
 * between calls that must be all 0 on entry, while pickNearMiss works from the returned list
 * alone.
 */
#include "reply/near_miss.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/lookalike.h"
#include "base/russian_stem.h"
#include "base/stop_words.h"

namespace zorvan {

std::vector<LikeScore> scoreLikeVariants(KnowledgeBase* base, MatcherState* matcher) {
  // The word index comes first, because nearMissIndex is then updated from it.
  base->variantWords.updatePlaces();
  const WordIndex& index = base->variantWords;
  base->nearMissIndex.update(index);
  const std::size_t places = static_cast<std::size_t>(base->recordCount) * kPlaceVariants;
  if (matcher->nearMissCounts.size() < places) matcher->nearMissCounts.resize(places, 0);

  std::vector<WordId> like;
  for (int j = 0; j < matcher->inputWordCount && j < kMaxInputWords; ++j) {
    const std::string& word = matcher->inputWords[j];
    if (isStopWord(*base, word)) continue;
    const std::string form = lookalikeForm(word);
    // "ну)" is the stop word "ну"; ")))" alone is nothing to compare.
    if (form.empty() || isStopWord(*base, form)) continue;
    like.clear();
    base->nearMissIndex.findLike(index, form, russianStem(form), &like);
    // A key found in more than one way must count once per phrase word; unique drops only
    // neighbouring equals, hence the sort.
    std::sort(like.begin(), like.end());
    like.erase(std::unique(like.begin(), like.end()), like.end());
    for (const WordId key : like) {
      for (const Posting posting : index.postingsOf(key)) {
        const Place place = placeIn(posting);
        if (place >= places) continue;
        // Noted while its count is still 0, so a place is listed once however many words reach it.
        if (matcher->nearMissCounts[place] == 0) matcher->nearMissPlaces.push_back(place);
        matcher->nearMissCounts[place] =
            static_cast<MatchCount>(matcher->nearMissCounts[place] + timesOf(posting));
      }
    }
  }
  std::vector<LikeScore> scores;
  scores.reserve(matcher->nearMissPlaces.size());
  for (const Place place : matcher->nearMissPlaces) {
    scores.push_back({place, matcher->nearMissCounts[place]});
    matcher->nearMissCounts[place] = 0;
  }
  matcher->nearMissPlaces.clear();
  return scores;
}

std::optional<int> findNearMissRecord(KnowledgeBase* base, MatcherState* matcher) {
  return pickNearMiss(*base, scoreLikeVariants(base, matcher));
}

std::optional<int> pickNearMiss(const KnowledgeBase& base, const std::vector<LikeScore>& scores) {
  // The highest score, a complete variant before an incomplete one, then the
  // lowest place (hence record), among the variants scoring at least half.
  int top = 0;
  bool topComplete = false;
  Place winner = 0;
  for (const auto [place, score] : scores) {
    const int words = base.variantWordCounts[recordOf(place)][variantOf(place)];
    // Doubling avoids rounding: a variant of 5 words needs a score of 3, since 2 * 2 < 5.
    if (score * 2 < words) continue;
    // Equality, not "at least": a repeated phrase word can lift a 2-word variant to 3, which is
    // not complete.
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
