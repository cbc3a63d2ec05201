// The small deciding pieces of the terminal front end: the colours for a
// terminal, the key hints for a width, and reading UTF-8 typing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/tui/key_hints.h"
#include "app/tui/palette.h"
#include "app/tui/utf8_input.h"

namespace zorvan::tui {
namespace {

// Contrast as WCAG 2 defines it, worked out here apart from the program's
// own choice.
double relativeLuminance(Rgb c) {
  const auto channel = [](int value) {
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

double contrastRatio(Rgb text, Rgb background) {
  const double a = relativeLuminance(text);
  const double b = relativeLuminance(background);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(Palette, BrownOnlyWhereTheTerminalShowsBrown) {
  struct Case {
    const char* term;
    int colours;  // what terminfo gives for it
    bool canChange;
    Palette palette;
  };
  static const Case kCases[] = {
      {"xterm", 8, true, Palette::terminalDefault},  // colour 3 is bright yellow there
      {"xterm-256color", 256, true, Palette::brownRedefined},
      {"xterm-256color", 256, false, Palette::brown256},
      {"linux", 8, false, Palette::brown8},
      {"linux-16color", 16, true, Palette::brown8},
      {"vt100", 0, false, Palette::terminalDefault},
      {"screen", 8, false, Palette::terminalDefault},
      {"tmux-256color", 256, false, Palette::brown256},
      {"xterm-direct", 1 << 24, true, Palette::brownDirect},
      {"xterm-88color", 88, true, Palette::terminalDefault},
      {"", 0, false, Palette::terminalDefault},
      {"linuxish", 8, false, Palette::terminalDefault},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.term) + (c.canChange ? ", can change colours" : ""));
    EXPECT_EQ(choosePalette({c.colours, c.canChange, c.term}), c.palette);
  }
}

TEST(Palette, TwentyFourBitColourByColortermTakesTheDirectDescription) {
  static const struct {
    const char* term;
    const char* colorTerm;
    const char* description;
  } kCases[] = {
      {"xterm-256color", "truecolor", "xterm-direct"},
      {"xterm-256color", "24bit", "xterm-direct"},
      {"xterm", "truecolor", "xterm-direct"},
      {"xterm-256color", "", ""},
      {"xterm-256color", "yes", ""},
      {"xterm-direct", "truecolor", ""},  // already direct
      {"tmux-256color", "truecolor", ""},
      {"linux", "truecolor", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.term) + " COLORTERM=" + c.colorTerm);
    EXPECT_EQ(directColourTerm(c.term, c.colorTerm), c.description);
  }
}

TEST(Palette, FixedPaletteKeepsTheTextReadable) {
  // The exact colours: 4.6:1; the old fixed pair, 251 on 94: 3.4:1.
  EXPECT_NEAR(contrastRatio(kLightGrey, kBrown), 4.60, 0.01);
  EXPECT_NEAR(contrastRatio(xtermColour(251), xtermColour(94)), 3.35, 0.01);
  EXPECT_EQ(xtermColour(94), (Rgb{135, 95, 0}));
  EXPECT_EQ(xtermColour(251), (Rgb{198, 198, 198}));

  const ColourPair pair = nearestReadablePair();
  SCOPED_TRACE(std::to_string(pair.foreground) + " on " + std::to_string(pair.background));
  EXPECT_GE(contrastRatio(xtermColour(pair.foreground), xtermColour(pair.background)), 4.5);
  // Light grey on a dark red-brown: 251 on 52, RGB(198, 198, 198) on
  // RGB(95, 0, 0), 8.3:1.
  EXPECT_EQ(pair, (ColourPair{251, 52}));
  EXPECT_NEAR(contrastRatio(xtermColour(251), xtermColour(52)), 8.27, 0.01);
  // Where entries are redefined, a terminal that ignores it still shows a
  // readable pair.
  EXPECT_GE(contrastRatio(xtermColour(redefinedPair().foreground),
                          xtermColour(redefinedPair().background)),
            4.5);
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
// closing and the editor's two keys even at the narrowest terminal the
// layout takes.
TEST(KeyHints, ShortenByWholeHintsOnNarrowTerminals) {
  EXPECT_EQ(hintLine(HintSet::conversation, 79),
            L"F9 меню  Esc выход  F4 база  F3 почему?  PgUp/PgDn прокрутка  ↑↓ прежние фразы");
  EXPECT_EQ(hintLine(HintSet::conversation, 39), L"F9 меню  Esc выход  F4 база  F3 почему?");
  EXPECT_EQ(hintLine(HintSet::conversation, 38), L"F9 меню  Esc выход  F4 база");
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
