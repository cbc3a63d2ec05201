#include "base/reorder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "text/file_lock.h"
#include "text/marked_line_reader.h"
#include "text/marked_lines.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

enum class Read { ok, missing, failed, tooLarge };

// Reads the base's records, whole, as long as the file stays within the
// limits: its size is looked at before a byte is read, and the records
// read are counted as they come, so a file that grows meanwhile is not
// taken into memory either.
Read readRecords(const std::string& path, const ReorderLimits& limits,
                 std::vector<std::string>* records) {
  const std::filesystem::path host = hostPath(path);
  std::error_code ec;
  if (!std::filesystem::exists(host, ec)) return ec ? Read::failed : Read::missing;
  if (!std::filesystem::is_regular_file(host, ec)) return Read::failed;
  const std::uintmax_t size = std::filesystem::file_size(host, ec);
  if (ec) return Read::failed;
  if (size > limits.fileBytes) return Read::tooLarge;
  {
    // Saved in another encoding by a text editor: a rewrite would spoil it.
    TextFileReader head(path, 3);
    std::string_view piece;
    if (head.next(&piece) && startsWithByteOrderMark(piece)) return Read::failed;
  }
  MarkedLineReader reader(path, kWholeLines, static_cast<std::size_t>(limits.fileBytes) + 1);
  std::uintmax_t held = 0;
  std::string entry;
  while (reader.next(&entry)) {
    held += entry.size() + 1;
    if (held > limits.fileBytes || records->size() == limits.records) return Read::tooLarge;
    records->push_back(entry);
  }
  switch (reader.status()) {
    case FileStatus::ok:
      return Read::ok;
    case FileStatus::missing:
      return Read::missing;
    case FileStatus::failed:
      break;
  }
  return Read::failed;
}

}  // namespace

ReorderResult reorderKnowledgeBase(ChatState* state, const ReorderLimits& limits) {
  // Set even when the file cannot be read: after any reorder the last line
  // of the file is no longer known to be the record taught last.
  state->baseReordered = 1;
  const std::string path = dataFilePath(*state, kBaseFileName);
  // Held from the reading to the rename, so that a record another copy of
  // the program appends meanwhile is not written over.
  // Without a lock file (a folder shared with other people) the base is
  // still rewritten, as it would be by a lone copy.
  const FileLock lock = lockDataFile(path);
  if (lock.busy()) return ReorderResult::notRewritten;
  std::vector<std::string> records;
  switch (readRecords(path, limits, &records)) {
    case Read::ok:
      break;
    // No base holds no record to keep or to take out.
    case Read::missing:
      return ReorderResult::done;
    // Writing back what could not be read would empty the person's base.
    case Read::failed:
      return ReorderResult::notRewritten;
    case Read::tooLarge:
      return ReorderResult::tooLarge;
  }
  if (state->forgetLastRecord == 1) {
    // The record taught last is the file's last line, unless another copy of
    // the program has appended since: then it is the last line holding that
    // record, and the other copy's records stay.
    const auto taught = std::find(records.rbegin(), records.rend(), state->lastAppendedRecord);
    if (taught != records.rend()) records.erase(std::next(taught).base());
  }

  // Every record gets the same one-byte marker, so the lengths without it
  // give the same order.
  std::stable_sort(records.begin(), records.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });

  std::size_t total = 0;
  for (const std::string& record : records) total += record.size() + 2;
  std::string text;
  text.reserve(total);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) text.push_back('\n');
    text.append("!").append(records[i]);
  }
  return rewriteFile(path, text, Durability::flushToDisk) ? ReorderResult::done
                                                          : ReorderResult::notRewritten;
}

}  // namespace zorvan
