// The second look at a phrase that nothing in the base matched: before the
// bot asks to be taught, the phrase's words are compared again, forgivingly,
// with the variants' words.
#pragma once

#include <optional>
#include <vector>

#include "reply/matcher_state.h"

namespace zorvan {

// A word of the phrase (not a stop word) counts against a variant word that
// is like it: the same once smileys and repeated punctuation at the end are
// left out and "ё" is read as "е", or of the same Russian stem, or, for words
// of at least five letters, one typo apart (lookalike.h). A variant's score
// counts such (variant word, phrase word) pairs. Only variants whose score
// is at least half their word count take part; of those findBestRecord's
// rule decides: the highest score, a complete variant before an
// incomplete one, the lowest record. Nothing when no variant takes part.
//
// Reads inputWords as tokenizeInput left them; brings nearMissIndex up to
// date with the word index first. Leaves matchCounts and everything
// findBestRecord keeps untouched, so it is to be called only after
// findBestRecord found nothing, and changes no reply it gives.
std::optional<int> findNearMissRecord(KnowledgeBase* base, MatcherState* matcher);

// One variant's score on the second look, by its place in the word index.
struct LikeScore {
  Place place;
  int score;
};

// The second look's scores of every variant that scores above 0, before
// any half-of-its-words rule; same reading and updating as
// findNearMissRecord.
std::vector<LikeScore> scoreLikeVariants(KnowledgeBase* base, MatcherState* matcher);

// findNearMissRecord's choice among scores that scoreLikeVariants gave.
std::optional<int> pickNearMiss(const KnowledgeBase& base, const std::vector<LikeScore>& scores);

}  // namespace zorvan
