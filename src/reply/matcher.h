// Scoring the person's words against every stored question variant.
#pragma once

#include <optional>

#include "reply/matcher_state.h"

namespace zorvan {

// The record whose answer is to be given, or nothing when every variant
// scores 0. A variant's score counts the equal (variant word, input word)
// pairs, stop words of the phrase left out. The highest score M wins: the
// lowest record holding a complete variant (score equal to its word count)
// that scores M, else the lowest record holding any variant that scores M.
// Writes matchCounts for every record and variant, but for variants whose
// word count keeps them below the highest score (left 0), and scoredKeys and
// scoredFromWords.
//
// The results are those of the plain loops over every word of every variant
// (reference_matcher.h), reached by a shorter way.
std::optional<int> findBestRecord(KnowledgeBase* base, MatcherState* matcher);

// The ways findBestRecord can take; each gives the same results, and it picks
// the cheapest for each phrase. Named here so that tests can take each one.
//
// Before scoring, the scores the previous reply left are cleared: by
// following the postings of the words that scored then, or, when they are
// many, by clearing the whole table.
enum class MatchWay { cheaper, clearPostings, clearTable };
// The winner is kept while the scores are added up, or, when the phrase's
// words are in many variants, found afterwards in each block of records'
// final scores.
enum class WinnerWay { cheaper, onTheWay, perBlock };
// Variants of many words can score more than those of few: the variants can
// be scored longest first, stopping once no shorter variant can reach the
// best score found, whose entries in matchCounts are then left 0.
enum class LengthWay { cheaper, never, always };
struct MatchWays {
  MatchWay clearing = MatchWay::cheaper;
  WinnerWay winner = WinnerWay::cheaper;
  // Records in a block of the table gone through at a time; 0: chosen.
  int blockRecords = 0;
  LengthWay longestFirst = LengthWay::cheaper;
};
std::optional<int> findBestRecord(KnowledgeBase* base, MatcherState* matcher,
                                  const MatchWays& ways);

}  // namespace zorvan
