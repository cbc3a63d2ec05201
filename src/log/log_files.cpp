#include "log/log_files.h"

#include <string>

#include "text/marked_lines.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {
void writeLog(const ChatState& state) {
  rewriteFile(dataFilePath(state, kLogFileName), state.logBuffer, Durability::skipFlush);
}

void appendHistory(const ChatState& state) {
  std::string log;
  readTextFile(dataFilePath(state, kLogFileName), &log);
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
  appendTextFile(dataFilePath(state, kHistoryFileName), block);
}

}  // namespace zorvan
