// "Log.txt", the conversation of this run, and "Log_Istoriya.txt", the
// history of every run.
#pragma once

#include <string_view>

#include "core/controls.h"
#include "core/data_files.h"

namespace zorvan {

// 57 "=" opening every block of the history.
inline constexpr std::string_view kHistorySeparator =
    "=========================================================";

// Makes "Log.txt" hold logBuffer, after every turn. When the file is still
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
