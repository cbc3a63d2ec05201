#include "base/reorder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "text/file_lock.h"
#include "text/marked_lines.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {

bool reorderKnowledgeBase(ChatState* state) {
  // Set even when the file cannot be read: after any reorder the last line
  // of the file is no longer known to be the record taught last.
  state->baseReordered = 1;
  const std::string path = dataFilePath(*state, kBaseFileName);
  // Held from the reading to the rename, so that a record another copy of
  // the program appends meanwhile is not written over.
  // Without a lock file (a folder shared with other people) the base is
  // still rewritten, as it would be by a lone copy.
  const FileLock lock = lockDataFile(path);
  if (lock.busy()) return false;
  std::string text;
  const FileStatus read = readTextFile(path, &text);
  // No base holds no record to keep or to take out.
  if (read == FileStatus::missing) return true;
  // Writing back what could not be read would empty the person's base.
  if (read != FileStatus::ok) return false;
  if (startsWithByteOrderMark(text)) return false;
  std::vector<std::string> records = splitMarkedLines(text, kWholeLines);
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
  text.clear();
  text.reserve(total);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) text.push_back('\n');
    text.append("!").append(records[i]);
  }
  return rewriteFile(path, text, Durability::flushToDisk);
}

}  // namespace zorvan
