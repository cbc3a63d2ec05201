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
  EXPECT_EQ(wrapPaneText(line, 21), expected);
}

// Whatever the text and width: no line is wider than the pane, and no
// character other than the blanks at a break is lost or reordered.
TEST(PaneText, KeepsEveryCharacterWithinTheWidth) {
  std::mt19937 random(7);
  const std::string alphabet = "ab  \n.";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const std::size_t length = random() % 60;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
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
    std::string keptNonBlank;
    for (char c : kept) {
      if (c != ' ') keptNonBlank += c;
    }
    ASSERT_EQ(keptNonBlank, expected) << text << " / width " << width;
  }
}

TEST(PaneText, ShowsTheNewestLinesWhenThePaneOverflows) {
  EXPECT_EQ(visiblePaneLines("a\nb\nc\n", 5, 5), (Lines{"a", "b", "c"}));
  EXPECT_EQ(visiblePaneLines("a\nb\nc\n", 5, 2), (Lines{"b", "c"}));
  EXPECT_EQ(visiblePaneLines("aaaa bbbb cccc", 4, 2), (Lines{"bbbb", "cccc"}));
  EXPECT_EQ(visiblePaneLines("a\n", 5, 0), Lines{});
}

// Scrolling back goes through what left the pane, then the pane, and stops
// at the first line; the live pane is never part of the result at 0.
TEST(PaneText, ScrollsBackThroughWhatLeftThePane) {
  struct Case {
    const char* name;
    const char* earlier;
    const char* pane;
    std::size_t height;
    std::size_t up;
    Lines lines;
    std::size_t upAfter;
  };
  static const Case kCases[] = {
      {"one line back", "a\nb\n", "c\nd\n", 2, 1, {"b", "c"}, 1},
      {"into the earlier text", "a\nb\n", "c\nd\n", 2, 2, {"a", "b"}, 2},
      {"cut at the first line", "a\nb\n", "c\nd\n", 2, 50, {"a", "b"}, 2},
      {"an earlier text without its final line feed stays apart", "a\nb", "c\n", 1, 2, {"a"}, 2},
      {"nothing to scroll when all fits", "a\n", "b\n", 5, 3, {}, 0},
      {"not scrolled", "a\nb\n", "c\n", 1, 0, {}, 0},
      {"an empty pane after paging", "a\nb\nc\n", "", 2, 1, {"a", "b"}, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::size_t up = c.up;
    EXPECT_EQ(scrolledPaneLines(c.earlier, c.pane, 10, c.height, &up), c.lines);
    EXPECT_EQ(up, c.upAfter);
  }
  // Wrapped lines count as lines.
  std::size_t up = 1;
  EXPECT_EQ(scrolledPaneLines("aaaa bbbb\n", "cccc\n", 4, 2, &up), (Lines{"aaaa", "bbbb"}));
}

}  // namespace
}  // namespace zorvan::tui
