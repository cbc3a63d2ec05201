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
bool LogWriter::extend(const std::string& path, const std::string& text) {
  if (!written_ || written_->path != path) return false;
  const std::string& written = written_->text;
  if (text.size() < written.size() || text.compare(0, written.size(), written) != 0) return false;
  const std::filesystem::path file = hostPath(path);
  if (text.size() == written.size()) return host::stampOf(file) == written_->stamp;
  const std::string_view tail = std::string_view(text).substr(written.size());
  FileStamp after;
  if (host::appendIfUnchanged(file, written_->stamp, toDiskText(tail), &after) !=
      host::Append::done) {
    return false;
  }
  written_->text.append(tail);
  written_->stamp = after;
  return true;
}

void LogWriter::write(const std::string& path, const std::string& text) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (extend(path, text)) return;
  // Rewritten whole: the first time, or when the file is no longer what was
  // written (another program changed or replaced it, it is a link, it
  // went), or the log changed other than at its end.
  written_.reset();
  // A link is replaced by the folder's own log, never written through.
  if (!rewriteFile(path, text, Durability::skipFlush, LinkRule::replaceLinks)) return;
  // The stamp is taken after the rename; a file of another size is not the
  // one just written.
  const std::optional<FileStamp> stamp = host::stampOf(hostPath(path));
  const auto diskSize =
      text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (stamp && stamp->size == diskSize) written_ = Written{path, text, *stamp};
}

void LogWriter::forget() {
  const std::lock_guard<std::mutex> lock(mutex_);
  written_.reset();
}

LogWriter& logWriter() {
  static LogWriter writer;
  return writer;
}

void writeLog(const Controls& controls, const DataFolder& folder) {
  logWriter().write(dataFilePath(folder, kLogFileName), controls.logBuffer);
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
