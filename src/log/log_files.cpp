#include "log/log_files.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "text/host_file.h"
#include "text/marked_lines.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

// The log this run last wrote whole or in part, as it is on disk then: what
// the file held in memory form, and the file's stamp.
struct WrittenLog {
  std::string path;
  std::string text;
  host::FileStamp stamp;
};

std::mutex writtenLogMutex;
std::optional<WrittenLog> writtenLog;

// Brings the file to text when it still holds exactly what this run last
// wrote and text only adds to that: nothing to do when text is the same, else
// the new end appended with one write. False when the file must be
// rewritten whole.
bool extendWrittenLog(const std::string& path, const std::string& text) {
  if (!writtenLog || writtenLog->path != path) return false;
  const std::string& written = writtenLog->text;
  if (text.size() < written.size() || text.compare(0, written.size(), written) != 0) return false;
  const std::filesystem::path file = hostPath(path);
  if (text.size() == written.size()) return host::stampOf(file) == writtenLog->stamp;
  const std::string_view tail = std::string_view(text).substr(written.size());
  host::FileStamp after;
  if (host::appendIfUnchanged(file, writtenLog->stamp, toDiskText(tail), &after) !=
      host::Append::done) {
    return false;
  }
  writtenLog->text.append(tail);
  writtenLog->stamp = after;
  return true;
}

}  // namespace

void writeLog(const Controls& controls, const DataFolder& folder) {
  const std::string path = dataFilePath(folder, kLogFileName);
  const std::string& text = controls.logBuffer;
  const std::lock_guard<std::mutex> lock(writtenLogMutex);
  if (extendWrittenLog(path, text)) return;
  // Rewritten whole: the first time in this run, or when the file is no
  // longer what this run wrote (another program changed or replaced it, it
  // is a link, it went), or the log changed other than at its end.
  writtenLog.reset();
  // A link is replaced by the folder's own log, never written through.
  if (!rewriteFile(path, text, Durability::skipFlush, LinkRule::replaceLinks)) return;
  // The stamp is taken after the rename; a file of another size is not the
  // one just written.
  const std::optional<host::FileStamp> stamp = host::stampOf(hostPath(path));
  const auto diskSize =
      text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (stamp && stamp->size == diskSize) writtenLog = WrittenLog{path, text, *stamp};
}

void appendHistory(const Controls& controls, const DataFolder& folder) {
  // Taken from memory, not from "Log.txt" on disk: a log that could not be
  // rewritten still holds an earlier run, and another copy of the program
  // closing at the same time may have just rewritten it with its own.
  const std::string& log = controls.logBuffer;
  std::string block(kHistorySeparator);
  block.push_back('\n');
  // Each line goes over whole: rebuilding its first letter from a strict
  // person/bot alternation would mislabel every line after a question block.
  std::size_t i = 0;
  while (i < log.size()) {
    while (i < log.size() && isLineWhite(log[i])) ++i;
    if (i == log.size()) break;
    const std::size_t end = std::min(log.find('\n', i), log.size());
    block.append(log, i, end - i).push_back('\n');
    i = end;
  }
  // One write for the whole block, so that two copies closing together never
  // interleave their blocks. A history that is a link, or has other names, is
  // replaced by the folder's own: another folder's history is never added to.
  appendTextFile(dataFilePath(folder, kHistoryFileName), block, AppendKind::oneWrite,
                 LinkRule::replaceLinks);
}

}  // namespace zorvan
