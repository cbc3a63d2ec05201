// Teaching: the person's phrase becomes the answer to lastPhrase.
#pragma once

#include <string>
#include <string_view>

#include "core/platform.h"
#include "state/chat_state.h"

namespace zorvan {

// What became of an answer given to teachAnswer.
enum class TeachOutcome {
  taught,      // remembered, in the file too unless the bot said otherwise
  memoryFull,  // nothing taught; the bot no longer waits for an answer
  refused,     // the answer holds "#" or a forbidden word; the bot still waits
  proposed,    // kept as a proposal for review («с проверкой»), not taught
  notTaught,   // learning in the conversation is off («нет»); nothing kept
};

// Appends the record inputText + "#" + lastPhrase to "Baza.bzk" and to the
// tables, parses it, shows the person's line and "Понятно... Запомнил...",
// clears awaitingAnswer and focuses the input box. Sets the flags of a fresh
// teaching (taughtSinceStart 1, baseReordered 0, lastTeachingForgotten 0).
// The base's lock is held for the append when it can be had; when another
// copy of the program holds it too long, nothing is appended. When the
// record cannot be appended to the file (that too, a file the person may
// not write, a link that leads elsewhere, a file saved with a byte-order
// mark), it is still taught for this run, but the bot says it could not save
// it, and lastAppendedRecord is left empty: forgetting then takes it out of
// memory only. When 10000 records are held, nothing is taught: the bot says
// its memory is full instead, and the flags stay as they were. Otherwise an
// answer holding "#" is refused: "#" ends a record's answer, so the answer
// would not come back whole. The person's line and the bot's reason are
// shown, awaitingAnswer stays 1 and lastPhrase as it was, so the next phrase
// is taught to the same question; nothing is written and no flag changes.
// An answer holding a word of the forbidden list ("Zapret.txt") is refused
// the same way, the bot naming the word.
//
// Who may teach (learnInTalk) decides the rest. With kLearnWithReview the
// answer is not taught but kept as a proposal ("Predlozheniya.txt", the
// same record form) and the bot says so; nothing in memory or in
// "Baza.bzk" changes and no flag of teaching is set. With kLearnNever
// nothing is kept at all, whatever the answer: the bot says it does not
// learn now and awaitingAnswer becomes 0.
// Precondition: inputText is not empty.
TeachOutcome teachAnswer(ChatState* state, Platform* platform);

// Where storeTaughtRecord put a record.
enum class Stored {
  inFile,        // in "Baza.bzk" and in memory
  inMemoryOnly,  // for this run only: the file could not take it
  memoryFull,    // nowhere: 10000 records are held
};

// The saving half of teachAnswer, without a word in the conversation:
// record ("answer#question", a line feed in it becomes a blank) is appended
// to "Baza.bzk" under the base's lock, safely, and to the tables, with the
// flags of a fresh teaching. Forgetting can take it back as it takes back a
// teaching.
Stored storeTaughtRecord(ChatState* state, std::string record);

// The bot's words when an answer holding "#" is refused.
std::string_view refusedAnswerText();

// The bot's words when an answer holding the forbidden word is refused.
std::string forbiddenAnswerText(std::string_view word);

}  // namespace zorvan
