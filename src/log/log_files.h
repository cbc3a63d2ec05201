// "Log.txt", the conversation of this run, and "Log_Istoriya.txt", the
// history of every run.
#pragma once

#include <string_view>

#include "core/chat_state.h"

namespace zorvan {

// 57 "=" opening every block of the history.
inline constexpr std::string_view kHistorySeparator =
    "=========================================================";

// Rewrites "Log.txt" with logBuffer (safely; no flush to disk, it is rewritten
// after every turn).
void writeLog(const ChatState& state);

// Appends this run's conversation, logBuffer (what "Log.txt" holds once
// written, whatever it holds on disk), to "Log_Istoriya.txt" as one block:
// the separator line, then every non-blank line of the log without its
// leading white space.
void appendHistory(const ChatState& state);

}  // namespace zorvan
