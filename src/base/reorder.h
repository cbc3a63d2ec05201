// Reordering "Baza.bzk": its records sorted by length, longest first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/base_file.h"
#include "base/knowledge.h"
#include "core/data_files.h"

namespace zorvan {

// How much of "Baza.bzk" a reorder takes into memory; a larger base is left
// as it is, whole.
using ReorderLimits = BaseLimits;

enum class ReorderResult {
  // Rewritten in order, or nothing to do (no base).
  done,
  // Left as it is: unreadable, not the person's to write, the lock held by
  // another copy of the program, a byte-order mark, or the rewrite failed.
  notRewritten,
  // Left as it is, whole: larger than the limits.
  tooLarge,
};

// What a reorder that was done found and left: how many records, and for
// taking a forgetting back, the base's texts.
struct ReorderTrace {
  // Whether texts are wanted: they cost a second reading of the file.
  bool keepTexts = true;
  // The file's whole text before and after (memory form).
  BaseTexts texts;
  // Whether the record taught last left the file, and its row there.
  bool forgot = false;
  std::size_t forgottenRow = 0;
  // How many records the file holds now.
  std::size_t recordCount = 0;
};

// Sets baseReordered, then reads "Baza.bzk" in folder afresh (every line, whole),
// leaves out the record taught last (the last line equal to
// lastAppendedRecord) when forgetLastRecord is 1, sorts the records by
// byte length, longest first, equal lengths in file order, and rewrites the
// file safely: "!" + text per record, line breaks only between records.
// The tables in memory are not touched.
//
// A base that begins with a byte-order mark (saved in another encoding,
// which a rewrite would spoil) is not rewritten. A missing file is left
// missing, and that counts as done. *fault, when given, says why the file
// was not rewritten (none when it was). *trace, when given, is filled for a
// reorder that was done; its texts only while keepTexts is set.
ReorderResult reorderKnowledgeBase(TeachingTrail* trail, const DataFolder& folder,
                                   const ReorderLimits& limits = {}, BaseFault* fault = nullptr,
                                   ReorderTrace* trace = nullptr);

}  // namespace zorvan
