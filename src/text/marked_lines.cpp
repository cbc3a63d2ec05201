/*
 * Splits text in one forward pass; the file reader loads everything first, so a failed read
 * returns before *entries is touched.
 */
#include "text/marked_lines.h"

namespace zorvan {
std::vector<std::string> splitMarkedLines(std::string_view text, std::size_t lineBufferSize) {
  std::vector<std::string> entries;
  // Whole lines cannot reach a limit of text.size(), since the marker already takes one byte.
  const std::size_t limit = lineBufferSize == kWholeLines ? text.size() : lineBufferSize - 1;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && isLineWhite(text[i])) ++i;
    if (i == text.size()) break;
    ++i;  // the marker
    const std::size_t start = i;
    while (i < text.size() && text[i] != '\n' && i - start < limit) ++i;
    entries.emplace_back(text.substr(start, i - start));
    // A line cut at the limit has no "\n" here: with N = 5, "!abcdefg" gives "abcd", then "e" goes
    // as marker, leaving "fg".
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return entries;
}

FileStatus readMarkedLines(std::string_view path, std::size_t lineBufferSize,
                           std::vector<std::string>* entries) {
  std::string text;
  const FileStatus status = readTextFile(path, &text);
  if (status != FileStatus::ok) return status;
  std::vector<std::string> read = splitMarkedLines(text, lineBufferSize);
  entries->insert(entries->end(), std::make_move_iterator(read.begin()),
                  std::make_move_iterator(read.end()));
  return status;
}

}  // namespace zorvan
