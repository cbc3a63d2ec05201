/*
 * Turns the lines of a word list into folded entries and looks for the first word of a text that
 * one of them forbids. Loading passes the lines it read to forbiddenWordsOf, which trims, checks
 * and folds each one. The search cuts the text into runs of word bytes and folds them with the
 * same foldForbidden, so matching is a plain byte comparison. No state is kept here: the caller
 * owns the list.
 */
#include "base/forbidden_words.h"

#include <algorithm>

#include "base/normalise.h"
#include "text/latin_case.h"
#include "text/marked_line_reader.h"

namespace zorvan {
namespace {

// In Windows-1251 these two letters lie apart from the other Russian letters, which fill 0xC0 to
// 0xFF.
constexpr unsigned char kSmallYo = 0xB8;
constexpr unsigned char kCapitalYo = 0xA8;
constexpr unsigned char kSmallYe = 0xE5;

bool isWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         byte >= 0xC0 || byte == kSmallYo || byte == kCapitalYo;
}

// Expects folded to have gone through foldForbidden already, as the entry's word has.
bool forbids(const ForbiddenWords::Entry& entry, std::string_view folded) {
  if (entry.wordStart) return folded.starts_with(entry.word);
  return folded == entry.word;
}

}  // namespace

char foldForbidden(char c) {
  const char lowered = foldLatin(lowerCyrillic(c));
  return static_cast<unsigned char>(lowered) == kSmallYo ? static_cast<char>(kSmallYe) : lowered;
}

ForbiddenWords forbiddenWordsOf(const std::vector<std::string>& lines) {
  ForbiddenWords list;
  for (const std::string& line : lines) {
    // Counts the entries kept, so a line that is skipped takes no room.
    if (list.entries.size() >= static_cast<std::size_t>(kMaxForbiddenWords)) break;
    ForbiddenWords::Entry entry;
    std::string_view word = line;
    // Blanks (or a CR) left around a word in a hand-written line are no part
    // of it.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!word.empty() && isBlank(word.back())) word.remove_suffix(1);
    while (!word.empty() && isBlank(word.front())) word.remove_prefix(1);
    // Only one star is taken off: "ab**" leaves "ab*", which the check below rejects.
    if (word.ends_with('*')) {
      entry.wordStart = true;
      word.remove_suffix(1);
    }
    // The empty test is needed because all_of holds for no bytes, and an empty word start would
    // forbid every word.
    if (word.empty() || !std::all_of(word.begin(), word.end(), isWordByte)) continue;
    entry.word.reserve(word.size());
    for (const char c : word) entry.word.push_back(foldForbidden(c));
    list.entries.push_back(std::move(entry));
  }
  return list;
}

void loadForbiddenWords(ForbiddenWords* list, const DataFolder& folder) {
  std::vector<std::string> lines;
  const FileStatus status =
      readFirstMarkedLines(dataFilePath(folder, kForbiddenWordsFileName), kForbiddenWordLineBuffer,
                           kForbiddenWordLineBuffer, kMaxForbiddenWords, &lines);
  // Lines gathered before a failed read are dropped too, so the list never holds part of a file.
  if (status != FileStatus::ok) lines.clear();
  *list = forbiddenWordsOf(lines);
}

std::string forbiddenWordIn(const ForbiddenWords& list, std::string_view text) {
  if (list.empty()) return {};
  std::string folded;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isWordByte(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    folded.clear();
    for (; i < text.size() && isWordByte(text[i]); ++i) folded.push_back(foldForbidden(text[i]));
    for (const ForbiddenWords::Entry& entry : list.entries) {
      // Cut from text rather than folded, so the caller gets the word with its own capitals.
      if (forbids(entry, folded)) return std::string(text.substr(start, i - start));
    }
  }
  return {};
}

}  // namespace zorvan
