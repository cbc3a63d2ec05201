// "Log.txt", the conversation of this run, and "Log_Istoriya.txt", the
// history of every run.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/data_files.h"
#include "text/file_system.h"

namespace zorvan {

// 57 "=" opening every block of the history.
inline constexpr std::string_view kHistorySeparator =
    "=========================================================";

// Keeps one log file as a text that grows turn by turn. It remembers what it
// last wrote there and the file's stamp then: when the file is still exactly
// that and the text only grew, the new end is appended with one write
// (nothing is written when it did not change); otherwise the file is
// rewritten safely (no flush to disk).
class LogWriter {
 public:
  void write(const std::string& path, const std::string& text);
  // Forgets what was written: the next write rewrites the file whole.
  void forget();

 private:
  // The log last written whole or in part, as it is on disk then: what the
  // file held in memory form, and the file's stamp.
  struct Written {
    std::string path;
    std::string text;
    FileStamp stamp;
  };

  bool extend(const std::string& path, const std::string& text);

  std::mutex mutex_;
  std::optional<Written> written_;
};

// The writer of this run's "Log.txt".
LogWriter& logWriter();

// Makes "Log.txt" hold logBuffer (through logWriter), after every turn. When the file is still
// exactly what this run last wrote there and logBuffer only grew, the new end
// is appended with one write (nothing is written when it did not change);
// otherwise the file is rewritten safely (no flush to disk). Either way a
// crash or a full disk leaves at least an earlier turn's whole log.
void writeLog(const Controls& controls, const DataFolder& folder);

// Appends this run's conversation, logBuffer (what "Log.txt" holds once
// written, whatever it holds on disk), to "Log_Istoriya.txt" as one block:
// the separator line, then every non-blank line of the log without its
// leading white space.
void appendHistory(const Controls& controls, const DataFolder& folder);

}  // namespace zorvan
