// A record as the knowledge editor shows and takes it, and the rules that
// keep a record the person writes there readable, whole, at the next start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// What keeps a draft from being stored.
enum class DraftFault {
  none,
  emptyAnswer,
  lineBreak,
  hash,
  controlByte,
  tooLong,
  tooManyVariants,
  tooManyWords,
  wordTooLong,
  unmeantDirective,
  notDirective,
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
DraftCheck checkDraft(const RecordDraft& draft, bool meantAsDirective);

// What the front ends say when a text holds a character the code page has
// no byte for (Windows-1251).
std::string notInCodePageMessage();

}  // namespace zorvan::edit
