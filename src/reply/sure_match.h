// «Отвечать только уверенно»: a match that rests only on words many of the
// base's questions hold ("ты", "как", "что") is a guess, and the bot would
// rather say it did not understand, and so be taught. A phrase that says the
// whole of a stored question ("Как дела?") is no guess, whatever its words.
#pragma once

#include <string>
#include <vector>

#include "reply/matcher_state.h"

namespace zorvan {

// A word is frequent in a base when at least kFewestFrequent different
// questions hold it, and in a base of more than 600 records, the questions
// of at least one record in kFrequentPerRecords. Question texts are counted,
// not records, so that the records of one random set count once.
inline constexpr int kFrequentPerRecords = 200;
inline constexpr int kFewestFrequent = 3;

// Different questions holding a word at which it is frequent in this base.
int frequentWordQuestions(const KnowledgeBase& base);

// A base word the match rests on, with the number of different questions
// that hold it, counted up to frequentAt.
struct RestingWord {
  std::string word;
  int questions = 0;
};

struct SureVerdict {
  // The phrase holds every word of one of the record's variants (for the
  // second look: a word like it), some resting word is not frequent, or
  // there is none to judge.
  bool sure = true;
  bool wholeQuestion = false;
  int frequentAt = 0;
  // The words of the record's variants that the phrase's words matched
  // (for the second look: were like), in the record's order, each once.
  std::vector<RestingWord> restsOn;
};

// Judges the match of the phrase in inputWords to record: by the equality
// of words, or, for a record the second look found (similar), by their
// likeness (reply/near_miss.h).
// Keeps the hashes of the questions it compares in matcher.
SureVerdict judgeMatch(const KnowledgeBase& base, MatcherState* matcher, int record, bool similar);

// judgeMatch(...).sure, for a reply: right after findBestRecord (whose
// scoredKeys it reads) or findNearMissRecord gave record. Most sure matches
// rest on a word of few variants, and are told by its postings alone.
bool isSureMatch(const KnowledgeBase& base, MatcherState* matcher, int record, bool similar);

}  // namespace zorvan
