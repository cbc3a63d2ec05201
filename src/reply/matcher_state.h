// MatcherState: the working tables of matching a phrase against the
// knowledge base, and what the latest reply found.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/knowledge.h"
#include "base/near_miss_index.h"
#include "base/word_index.h"

namespace zorvan {

inline constexpr int kMaxInputWords = 20;
// A variant's score: at most 20 words, each matched by at most 20 input words.
using MatchCount = std::uint16_t;

// How the bot answered the latest ordinary phrase, for «Почему такой ответ?».
enum class ReplyKind {
  // No phrase answered yet in this run.
  none,
  // From the record the words of the phrase matched.
  matched,
  // From a record found by the second look (words like the phrase's).
  similar,
  // «Не понял...».
  notUnderstood,
};

struct MatcherState {
  // The words of the phrase being answered, the score of every variant in
  // the latest reply, and the records sharing the best question.
  std::vector<std::string> inputWords;
  int inputWordCount = 0;
  std::vector<std::array<MatchCount, kMaxVariants>> matchCounts;
  // Keys (in variantWords) of the words that scored in the latest reply:
  // every other variant's entry in matchCounts is 0, so the next reply has
  // only these variants' entries to clear.
  std::vector<WordId> scoredKeys;
  // When above 1, the latest reply scored only the variants of at least this
  // many words (those of fewer could not reach its best score); the others'
  // entries are 0.
  int scoredFromWords = 0;
  std::vector<int> candidates;
  // The latest reply to an ordinary phrase: how it was found, and the
  // records matching chose and whose answer was given (the same or another
  // of its question's records; -1 when gone). The phrase's words are still
  // inputWords: only that reply's turn splits a phrase into them.
  ReplyKind lastReplyKind = ReplyKind::none;
  int lastReplyBest = -1;
  int lastReplyGiven = -1;
  // The record that matched the latest phrase but was set aside as a guess
  // by «Отвечать только уверенно» (-1: none), and whether the second look
  // had found it.
  int lastReplySetAside = -1;
  bool lastSetAsideSimilar = false;

  // The second look at a phrase nothing matched (1: on): words like the
  // phrase's words count too (see reply/near_miss.h). The second look's
  // scores, by place, with the places it wrote, all 0 again after each look.
  int understandSimilar = 0;
  // «Отвечать только уверенно» (1: on): a match resting only on words
  // frequent in the base counts as no match.
  int sureAnswersOnly = 0;
  // «Время по-русски» (1: on): the time directive says the date and time in
  // Russian words; 0 keeps the design's format.
  int russianTime = 0;
  std::vector<MatchCount> nearMissCounts;
  std::vector<Place> nearMissPlaces;
  // A hash of each record's question text, 0 until «Отвечать только
  // уверенно» needs it (reply/sure_match.h).
  std::vector<std::uint64_t> questionHashes;
};

// Once the records from `from` on were parsed afresh: drops their scores,
// which the word index no longer leads to, and their question hashes.
inline void dropScoresFrom(MatcherState* matcher, int from) {
  if (matcher->matchCounts.size() > static_cast<std::size_t>(from)) {
    matcher->matchCounts.resize(from);
  }
  if (matcher->questionHashes.size() > static_cast<std::size_t>(from)) {
    matcher->questionHashes.resize(from);
  }
}

// Once the whole base was read afresh: drops every score and working table
// of the latest reply. The latest reply's records and words stay.
inline void clearMatcherWork(MatcherState* matcher) {
  dropScoresFrom(matcher, 0);
  matcher->scoredKeys.clear();
  matcher->scoredFromWords = 0;
  matcher->candidates.clear();
  matcher->nearMissCounts.clear();
  matcher->nearMissPlaces.clear();
}

}  // namespace zorvan
