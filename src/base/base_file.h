// Changing "Baza.bzk" as a whole: its records are read under the base's
// lock, changed, and written back by the safe rewrite before the lock is let
// go, so that a record another copy of the program appends meanwhile is
// never written over. Reordering, forgetting and the knowledge editor all
// change the file this way. Where the lock or the safe rewrite cannot be
// had, the base is not changed at all, and the fault says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/knowledge.h"

namespace zorvan {

// How much of "Baza.bzk" is taken into memory. A larger base is left as it
// is, whole: changing it would cost memory and time without bound.
struct BaseLimits {
  // The file's size on disk: room for kMaxRecords records of 399 bytes with
  // their marker and CR LF, and as much again for the blank lines, indents
  // and records past those that the reading passes over or keeps counting.
  std::uintmax_t fileBytes = 2 * static_cast<std::uintmax_t>(kMaxRecords) * 402;
  // Records read: those memory holds and as many again.
  std::size_t records = 2 * static_cast<std::size_t>(kMaxRecords);
};

// Why the base was not read or not changed.
enum class BaseFault {
  none,
  // Another copy of the program held the base's lock for the whole wait.
  busy,
  // The file is not the person's to write (read-only, or a link the base
  // does not follow).
  readOnly,
  // Saved in another encoding by a text editor: a rewrite would spoil it.
  byteOrderMark,
  // Larger than the limits.
  tooLarge,
  // Could not be read.
  unreadable,
  // The record to change is not in the file as it was seen: another copy
  // changed or removed it meanwhile.
  changedMeanwhile,
  // The rewrite failed (a full disk, a file held by another program); the
  // old file is whole.
  notWritten,
  // The base's lock cannot be had: its folder does not let the person make
  // the lock file (a folder shared with other people). Without it a rewrite
  // could drop a record that another copy teaches meanwhile, so the base is
  // only read.
  noLock,
  // The base's folder does not let the person make the temporary file of a
  // safe rewrite, or replace the base with it; a rewrite in place could be
  // left half done by a kill, so the base is only read.
  noSafeRewrite,
};

// What the front ends say of a fault, in Windows-1251; empty for none.
std::string_view baseFaultText(BaseFault fault);

// Reads the base's records (each line's text after its marker, whole) under
// the lock. A missing file has no records. When the records are read but
// changeBaseRecords could not write them back now, the fault says why
// (noLock, noSafeRewrite), the records read all the same; a file the person
// may not write at all (writeTarget) is read without a fault.
BaseFault readBaseRecords(const std::string& path, const BaseLimits& limits,
                          std::vector<std::string>* records);

// Reads the records as the file holds them now, without waiting for the
// lock: for showing a base that another copy of the program holds.
BaseFault peekBaseRecords(const std::string& path, const BaseLimits& limits,
                          std::vector<std::string>* records);

// Reads the base's records under the lock and hands them to change. When
// change returns none, the records it leaves are written back through a
// temporary file, never in place, "!" and the text of each, line breaks only
// between records; otherwise the file is left as it is and that fault
// returned. Without the lock (noLock) nothing is written, and change is
// not even called for a file that exists. A missing file is not created for
// an empty list.
// *texts, when given, gets the file's whole text before and after a change
// that was written (memory form, "\n" between lines), for taking the change
// back byte for byte with restoreBaseText.
struct BaseTexts {
  std::string before;
  std::string after;
};
BaseFault changeBaseRecords(
    const std::string& path, const BaseLimits& limits,
    const std::function<BaseFault(std::vector<std::string>* records)>& change,
    BaseTexts* texts = nullptr);

// Writes text as the whole base, safely and under the lock, only while the
// file holds exactly expected (memory form); changedMeanwhile when it holds
// anything else or is gone, and nothing is written.
BaseFault restoreBaseText(const std::string& path, const BaseLimits& limits,
                          const std::string& expected, const std::string& text);

// The bytes of a base holding records, as changeBaseRecords writes them
// (before the line breaks take their on-disk form).
std::string baseText(const std::vector<std::string>& records);

}  // namespace zorvan
