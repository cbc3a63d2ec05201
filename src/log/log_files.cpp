#include "log/log_files.h"

#include <algorithm>
#include <string>

#include "text/marked_lines.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {
void writeLog(const ChatState& state) {
  rewriteFile(dataFilePath(state, kLogFileName), state.logBuffer, Durability::skipFlush);
}

void appendHistory(const ChatState& state) {
  // Taken from memory, not from "Log.txt" on disk: a log that could not be
  // rewritten still holds an earlier run, and another copy of the program
  // closing at the same time may have just rewritten it with its own.
  const std::string& log = state.logBuffer;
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
  // interleave their blocks.
  appendTextFile(dataFilePath(state, kHistoryFileName), block);
}

}  // namespace zorvan
