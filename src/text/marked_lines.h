// Files of marker-prefixed lines ("Baza.bzk", "Iskluchenie.txt"): every line
// begins with one marker byte that the reader drops, whatever it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_file.h"

namespace zorvan {

// White space as the line readers skip it: blank, tab, line feed, vertical
// tab, form feed and carriage return.
constexpr bool isLineWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the whole line, however long.
inline constexpr std::size_t kWholeLines = 0;

// Splits text (already in memory form, "\n" line ends) into entries: white
// space (0x09 to 0x0D, 0x20) and blank lines before a line are skipped, one
// marker byte is dropped, and the rest of the line up to "\n" is the entry.
// With a line buffer of N bytes (N > 0) an entry holds at most N - 1 bytes and
// the rest of a longer line is read as a further line, losing its first
// non-white byte as a marker; kWholeLines never splits a line.
std::vector<std::string> splitMarkedLines(std::string_view text, std::size_t lineBufferSize);

// Reads the file at path in text mode and appends its entries to *entries.
// A missing or unreadable file adds nothing and is reported in the result.
FileStatus readMarkedLines(std::string_view path, std::size_t lineBufferSize,
                           std::vector<std::string>* entries);

}  // namespace zorvan
