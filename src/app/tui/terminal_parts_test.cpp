// The small deciding pieces of the terminal front end: the colours for a
// terminal, the key hints for a width, and reading UTF-8 typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tui/key_hints.h"
#include "app/tui/palette.h"
#include "app/tui/utf8_input.h"

namespace zorvan::tui {
namespace {

TEST(Palette, BrownOnlyWhereTheTerminalShowsBrown) {
  struct Case {
    const char* term;
    int colours;  // what terminfo gives for it
    Palette palette;
  };
  static const Case kCases[] = {
      {"xterm", 8, Palette::terminalDefault},  // colour 3 is bright yellow there
      {"xterm-256color", 256, Palette::brown256},
      {"linux", 8, Palette::brown8},
      {"linux-16color", 16, Palette::brown8},
      {"vt100", 0, Palette::terminalDefault},
      {"screen", 8, Palette::terminalDefault},
      {"tmux-256color", 256, Palette::brown256},
      {"xterm-direct", 1 << 24, Palette::brownDirect},
      {"xterm-88color", 88, Palette::terminalDefault},
      {"", 0, Palette::terminalDefault},
      {"linuxish", 8, Palette::terminalDefault},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.term);
    EXPECT_EQ(choosePalette(c.colours, c.term), c.palette);
  }
}

std::wstring hintLine(HintSet set, int columns) {
  std::wstring line;
  for (const KeyHint& hint : fittingHints(keyHints(set), columns)) {
    if (!line.empty()) line += L"  ";
    line += std::wstring(hint.keys) + L" " + std::wstring(hint.action);
  }
  return line;
}

// The hints shorten by whole hints, the most important kept: the menu key,
// closing and scrolling even at the narrowest terminal the layout takes.
TEST(KeyHints, ShortenByWholeHintsOnNarrowTerminals) {
  EXPECT_EQ(hintLine(HintSet::conversation, 79),
            L"F9 меню  Esc выход  PgUp/PgDn прокрутка  ↑↓ прежние фразы  Enter сказать");
  EXPECT_EQ(hintLine(HintSet::conversation, 39), L"F9 меню  Esc выход  PgUp/PgDn прокрутка");
  EXPECT_EQ(hintLine(HintSet::conversation, 38), L"F9 меню  Esc выход");
  EXPECT_EQ(hintLine(HintSet::menu, 39), L"Enter выбрать  Esc назад  ↑↓ пункт");
  EXPECT_EQ(hintLine(HintSet::conversation, 3), L"F9 меню") << "cut at the edge when drawn";
  for (HintSet set : {HintSet::conversation, HintSet::scrolled, HintSet::menu, HintSet::prompt}) {
    for (int columns = hintColumns(keyHints(set).front()); columns <= 120; ++columns) {
      EXPECT_LE(static_cast<int>(hintLine(set, columns).size()), columns);
    }
    EXPECT_LE(static_cast<int>(hintLine(set, 39).size()), 39);
    EXPECT_GE(fittingHints(keyHints(set), 39).size(), 2u);
  }
}

// Feeds bytes one at a time as they arrive, then the end of the input.
std::u32string decode(const std::string& bytes) {
  Utf8Input input;
  std::u32string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const Utf8Input::Step step = input.feed(static_cast<unsigned char>(bytes[i]));
    if (step.done) out += step.code;
    if (step.feedAgain) --i;
  }
  const Utf8Input::Step last = input.finish();
  if (last.done) out += last.code;
  return out;
}

TEST(Utf8Input, ABadByteBecomesAQuestionMarkAndTheRestIsKept) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string text;
  };
  const Case kCases[] = {
      {"ascii", "ab", U"ab"},
      {"cyrillic", "\xD0\xB0\xD0\xB1", U"аб"},
      {"three and four bytes", "\xE2\x80\x94\xF0\x9F\x98\x80", U"—\U0001F600"},
      {"a stray continuation",
       "a\x80"
       "b",
       U"a?b"},
      {"an impossible byte", "\xFF\xD0\xB0", U"?а"},
      {"a lead byte cut by another character",
       "\xD0"
       "a\xD0\xB1",
       U"?aб"},
      {"a lead byte cut by another lead byte", "\xE2\x80\xD0\xB1", U"?б"},
      {"cut at the end", "a\xE2\x80", U"a?"},
      {"overlong", "\xC0\xAF\xE0\x80\xAF", U"???"},
      {"a surrogate", "\xED\xA0\x80z", U"?z"},
      {"past unicode", "\xF4\x90\x80\x80z", U"?z"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(c.bytes), c.text);
  }
}

}  // namespace
}  // namespace zorvan::tui
