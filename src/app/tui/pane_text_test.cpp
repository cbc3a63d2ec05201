/*
 * Checks wrapPaneText in three ways: a table of small texts with their exact lines, a Cyrillic
 * line that must be counted by character, and random texts held to general rules. The random test
 * catches combinations the table does not list, but it leaves open where a line breaks.
 */
#include "app/tui/pane_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/cp1251.h"

namespace zorvan::tui {
namespace {

using Lines = std::vector<std::string>;

TEST(PaneText, WrapsLikeAStaticText) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t width;
    Lines lines;
  };
  // At width 7 "aa bb cc" needs 8 columns, so the break falls back to the blank after "bb"; at
  // width 8 it fits. Four blanks before a long word lose just the one at the break.
  static const Case kCases[] = {
      {"fits", "ab cd\n", 10, {"ab cd"}},
      {"final line feed starts no line", "ab\ncd\n", 10, {"ab", "cd"}},
      {"no final line feed", "ab\ncd", 10, {"ab", "cd"}},
      {"empty line kept", "ab\n\ncd\n", 10, {"ab", "", "cd"}},
      {"leading line feed", "\n Q\n", 10, {"", " Q"}},
      {"breaks at the last blank that fits", "aa bb cc dd", 7, {"aa bb", "cc dd"}},
      {"fills the width exactly", "aa bb cc dd", 8, {"aa bb cc", "dd"}},
      {"blank right after the last column", "aaaa bbbb", 4, {"aaaa", "bbbb"}},
      {"exact fit", "aaaa", 4, {"aaaa"}},
      {"long word cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"long word after a short one", "ab cdefghij", 4, {"ab", "cdef", "ghij"}},
      {"blanks at the break dropped", " X:  word word", 6, {" X:", "word", "word"}},
      {"leading blank of a line kept", " ab cd", 10, {" ab cd"}},
      {"trailing blanks at the end", "ab    ", 3, {"ab"}},
      {"only blanks before the break", "    abcdef", 4, {"   ", "abcd", "ef"}},
      {"empty text", "", 5, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrapPaneText(c.text, c.width), c.lines);
  }
}

TEST(PaneText, WrapsWindows1251ByCharacters) {
  const std::string line = utf8ToCp1251(" Гомбрик:  Понятно... Запомнил...");
  const Lines expected = {utf8ToCp1251(" Гомбрик:  Понятно..."), utf8ToCp1251("Запомнил...")};
  // The first expected line is exactly 21 columns; in UTF-8 its Cyrillic letters would take two
  // bytes each and break it earlier.
  EXPECT_EQ(wrapPaneText(line, 21), expected);
}

// Whatever the text and width: no line is wider than the pane, and no
// character other than the blanks at a break is lost or reordered.
TEST(PaneText, KeepsEveryCharacterWithinTheWidth) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(7);
  // Two of the six characters are blanks, which makes runs of blanks common.
  const std::string alphabet = "ab  \n.";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const std::size_t length = random() % 60;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    // From 1 to 12, since a width of 0 is outside what wrapPaneText accepts.
    const std::size_t width = 1 + random() % 12;
    const Lines lines = wrapPaneText(text, width);
    std::string kept;
    for (const std::string& line : lines) {
      ASSERT_LE(line.size(), width) << text;
      kept += line;
    }
    std::string expected;
    for (char c : text) {
      if (c != ' ' && c != '\n') expected += c;
    }
    // Only blanks are removed here, so a line feed left inside a line would fail the comparison.
    std::string keptNonBlank;
    for (char c : kept) {
      if (c != ' ') keptNonBlank += c;
    }
    ASSERT_EQ(keptNonBlank, expected) << text << " / width " << width;
  }
}

}  // namespace
}  // namespace zorvan::tui
