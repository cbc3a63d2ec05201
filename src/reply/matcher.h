// Scoring the person's words against every stored question variant.
#pragma once

#include <optional>

#include "core/chat_state.h"

namespace zorvan {

// The record whose answer is to be given, or nothing when every variant
// scores 0. A variant's score counts the equal (variant word, input word)
// pairs, stop words of the phrase left out. The highest score M wins: the
// lowest record holding a complete variant (score equal to its word count)
// that scores M, else the lowest record holding any variant that scores M.
// Writes matchCounts for every record and variant, and scoredKeys.
//
// The results are those of the plain loops over every word of every variant
// (reference_matcher.h), reached by a shorter way.
std::optional<int> findBestRecord(ChatState* state);

// Before scoring, findBestRecord clears the scores the previous reply left:
// by following the postings of the words that scored then, or, when they are
// many, by clearing the whole table. It picks the cheaper for each phrase.
enum class MatchWay { cheaper, clearPostings, clearTable };
std::optional<int> findBestRecord(ChatState* state, MatchWay way);

}  // namespace zorvan
