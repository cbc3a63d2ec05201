// A record as the knowledge editor shows and takes it, and the rules that
// keep a record the person writes there readable, whole, at the next start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/forbidden_words.h"

namespace zorvan::edit {

// One record in Windows-1251: its answer and its question variants.
struct RecordDraft {
  std::string answer;
  std::vector<std::string> variants;

  bool operator==(const RecordDraft&) const = default;
};

// The record's text as it stands on its line of the base, without the
// marker: the answer, then "#" and each variant.
std::string recordTextOf(const RecordDraft& draft);

// The answer and the variants of a line's record text, split as the base
// is read: the answer ends at the first "#" after any leading ones, and
// every run of text between "#"s is a variant.
RecordDraft draftOf(std::string_view recordText);

// The record the edit form's fields make: the answer as typed, and one
// question a line of questions (lines end at CR LF, LF or CR), each without
// the blanks at its ends; lines of blanks only are left out.
RecordDraft draftOfForm(std::string_view answer, std::string_view questions);

// What keeps a draft from being stored.
enum class DraftFault {
  none,
  emptyAnswer,
  blankAnswer,
  lineBreak,
  hash,
  controlByte,
  noQuestion,
  tooManyVariants,
  tooManyWords,
  wordTooLong,
  // The record text is longer than a line of the base is read back.
  tooLong,
  // The questions together are longer than the bot holds of them.
  questionsTooLong,
  unmeantDirective,
  notDirective,
  // The answer holds a word of the forbidden list ("Zapret.txt").
  forbiddenWord,
};

struct DraftCheck {
  DraftFault fault = DraftFault::none;
  // Says, in Windows-1251, which rule refused the draft and, where it
  // helps, by how much; empty when nothing did.
  std::string message;

  bool ok() const { return fault == DraftFault::none; }
};

// Checks a draft before it is saved. meantAsDirective tells whether the
// person means the answer as a command of the bot ("_TIME_", "_EXIT_",
// "_PYT_", "_ZAPYSK_" and a path): a plain answer that would be taken for
// one is refused, and so is a command that is not one.
// The limits are those of reading the base: a record text of at most
// kMaxRecordTextBytes bytes, of which the questions with the "#"s between
// them take at most kMaxQuestionBytes, so a record the bot taught (an answer
// of up to kMaxPhraseBytes and its question) can always be changed.
DraftCheck checkDraft(const RecordDraft& draft, bool meantAsDirective);

// Checks the draft's answer against the forbidden list: the bot would never
// say it, so it is refused, the word named. Questions may hold such words:
// they are what people say, not what the bot says.
DraftCheck checkForbiddenWords(const RecordDraft& draft, const ForbiddenWords& list);

// What a draft that may be stored still does worse than the person likely
// meant, in Windows-1251, for saying after it is saved; empty when nothing.
// A question with two blanks in a row, or a blank at an end, has an empty
// word there, and a phrase then hardly ever matches it whole. Such a
// question is stored as it is: a record taught in conversation may hold
// one, and its answer must stay changeable without retyping the question.
std::string draftHint(const RecordDraft& draft);

// What the front ends say when a text holds a character the code page has
// no byte for (Windows-1251).
std::string notInCodePageMessage();

}  // namespace zorvan::edit
