// Reordering "Baza.bzk": its records sorted by length, longest first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/chat_state.h"

namespace zorvan {

// How much of "Baza.bzk" a reorder takes into memory. A larger base is left
// as it is, whole: reordering it would cost memory and time without bound.
struct ReorderLimits {
  // The file's size on disk: room for kMaxRecords records of 399 bytes with
  // their marker and CR LF, and as much again for the blank lines, indents
  // and records past those that the reading passes over or keeps counting.
  std::uintmax_t fileBytes = 2 * static_cast<std::uintmax_t>(kMaxRecords) * 402;
  // Records read: those memory holds and as many again.
  std::size_t records = 2 * static_cast<std::size_t>(kMaxRecords);
};

enum class ReorderResult {
  // Rewritten in order, or nothing to do (no base).
  done,
  // Left as it is: unreadable, not the person's to write, the lock held by
  // another copy of the program, a byte-order mark, or the rewrite failed.
  notRewritten,
  // Left as it is, whole: larger than the limits.
  tooLarge,
};

// Sets baseReordered, then reads "Baza.bzk" afresh (every line, whole),
// leaves out the record taught last (the last line equal to
// lastAppendedRecord) when forgetLastRecord is 1, sorts the records by
// byte length, longest first, equal lengths in file order, and rewrites the
// file safely: "!" + text per record, line breaks only between records.
// The tables in memory are not touched.
//
// A base that begins with a byte-order mark (saved in another encoding,
// which a rewrite would spoil) is not rewritten. A missing file is left
// missing, and that counts as done.
ReorderResult reorderKnowledgeBase(ChatState* state, const ReorderLimits& limits = {});

}  // namespace zorvan
