/*
 * Checks scrolling and wrapping without any real window: a fixed column count stands in for
 * measured text, and a small helper cuts out the lines a pane would draw. The main table plays a
 * list of moves on a fresh position and compares the first visible line. The other scrolling tests
 * follow the state carried between calls, namely the wheel remainder, the last pane text and a
 * position left over from a larger layout. The wrapping tests compare whole lists of lines.
 */
#include "app/common/scroll_back.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/look.h"

namespace zorvan {
namespace {

// A pane of fixed columns, as the terminal has; the windows measure instead.
LineFit columns(std::size_t width) {
  // The answer ignores the text and may exceed its length; wrapLinePieces cuts it down to the
  // bytes that remain.
  return [width](std::string_view) { return width; };
}

std::string numberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// The lines a pane of `shown` lines draws at the scroll position, as the
// windows draw the view: from the line `furthest - back` on. Not scrolled,
// the pane shows its own text from its top.
std::vector<std::string> view(const ConversationLines& c, const ScrollBack& s, std::size_t shown) {
  // Cannot go below zero as long as the position was limited to paneStart, which is what the test
  // passes as furthest.
  const std::size_t first = c.paneStart - s.linesBack();
  const std::size_t end = std::min(c.lines.size(), first + shown);
  return {c.lines.begin() + static_cast<std::ptrdiff_t>(first),
          c.lines.begin() + static_cast<std::ptrdiff_t>(end)};
}

TEST(ScrollBackTest, PagesWheelAndLinesOverShortLongAndWrappedConversations) {
  enum class Move { pageUp, pageDown, wheelNotchBack, wheelNotchForward, lineBack, newest, first };
  // One scenario: the two texts, the pane's size in columns and lines, the moves in order, and
  // what must be seen after the last one.
  struct Case {
    const char* name;
    std::string earlier;
    std::string pane;
    std::size_t width;
    std::size_t shown;
    std::vector<Move> moves;
    std::string firstShown;  // the view's first line after the moves
    bool scrolled;
  };
  const std::string longLine = "aaaa bbbb cccc dddd";  // four lines at a width of 5
  const std::vector<Case> cases = {
      {"a short conversation has nothing earlier to show",
       "",
       "line 1\nline 2\n",
       20,
       4,
       {Move::pageUp, Move::wheelNotchBack, Move::first},
       "line 1",
       false},
      {"the pane's own overflow is not scrolled through",
       "",
       numberedLines(10),
       20,
       4,
       {Move::pageUp},
       "line 1",
       false},
      {"a page back keeps the pane's first line in view",
       numberedLines(10),
       "pane\n",
       20,
       4,
       {Move::pageUp},
       "line 8",
       true},
      {"two pages back, no line skipped",
       numberedLines(10),
       "pane\n",
       20,
       4,
       {Move::pageUp, Move::pageUp},
       "line 5",
       true},
      {"never past the first line",
       numberedLines(10),
       "pane\n",
       20,
       4,
       {Move::pageUp, Move::pageUp, Move::pageUp, Move::pageUp, Move::pageUp},
       "line 1",
       true},
      {"a page forward undoes a page back",
       numberedLines(10),
       "pane\n",
       20,
       4,
       {Move::pageUp, Move::pageUp, Move::pageDown},
       "line 8",
       true},
      {"forward past the newest view shows the pane",
       numberedLines(10),
       "pane\n",
       20,
       4,
       {Move::pageUp, Move::pageDown, Move::pageDown},
       "pane",
       false},
      {"a wheel notch moves three lines",
       numberedLines(10),
       "pane\n",
       20,
       4,
       {Move::wheelNotchBack},
       "line 8",
       true},
      {"wheel back and forth",
       numberedLines(10),
       "pane\n",
       20,
       4,
       {Move::wheelNotchBack, Move::wheelNotchBack, Move::wheelNotchForward},
       "line 8",
       true},
      {"Home goes to the first line, End to the pane",
       numberedLines(10),
       "pane\n",
       20,
       4,
       {Move::first},
       "line 1",
       true},
      {"End after scrolling",
       numberedLines(10),
       "pane\n",
       20,
       4,
       {Move::pageUp, Move::newest},
       "pane",
       false},
      {"a wrapped line scrolls by its drawn lines",
       "x\n" + longLine + "\n",
       "pane\n",
       5,
       3,
       {Move::lineBack, Move::lineBack},
       "cccc",
       true},
      {"a page over wrapped lines",
       "x\n" + longLine + "\n",
       "pane\n",
       5,
       3,
       {Move::pageUp, Move::pageUp},
       "aaaa",
       true},
      {"to the first line over wrapped lines",
       "x\n" + longLine + "\n",
       "pane\n",
       5,
       3,
       {Move::pageUp, Move::pageUp, Move::pageUp},
       "x",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConversationLines lines = wrapConversation(c.earlier, c.pane, columns(c.width));
    // Without earlier text this is 0, so no move can leave the pane, however many lines the pane's
    // own text has.
    const std::size_t furthest = lines.paneStart;
    const long page = ScrollBack::pageLines(static_cast<long>(c.shown));
    ScrollBack scroll;
    for (Move move : c.moves) {
      switch (move) {
        case Move::pageUp:
          scroll.scrollBy(-page, furthest);
          break;
        case Move::pageDown:
          scroll.scrollBy(page, furthest);
          break;
        case Move::wheelNotchBack:
          // The result of wheel goes straight into scrollBy: a positive turn gives negative lines,
          // which means back.
          scroll.scrollBy(scroll.wheel(kWheelDelta), furthest);
          break;
        case Move::wheelNotchForward:
          scroll.scrollBy(scroll.wheel(-kWheelDelta), furthest);
          break;
        case Move::lineBack:
          scroll.scrollBy(-1, furthest);
          break;
        case Move::newest:
          scroll.toNewest();
          break;
        case Move::first:
          scroll.toFirst(furthest);
          break;
      }
    }
    EXPECT_EQ(scroll.scrolled(), c.scrolled);
    const std::vector<std::string> shown = view(lines, scroll, c.shown);
    // Must stop the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), c.firstShown);
  }
}

// The remainder runs through the whole test. Three turns of 40 use up one notch and leave 0; 300
// gives two notches and leaves 60; the next 60 completes a third notch. Another 60 is only stored,
// and -60 brings it back to 0, so -120 is then a full notch forward.
TEST(ScrollBackTest, TouchpadTurnsSmallerThanANotchAddUp) {
  ScrollBack scroll;
  EXPECT_EQ(scroll.wheel(40), 0);
  EXPECT_EQ(scroll.wheel(40), 0);
  EXPECT_EQ(scroll.wheel(40), -kWheelLines) << "three thirds of a notch make one";
  EXPECT_EQ(scroll.wheel(300), -2 * kWheelLines) << "the half notch left over is kept";
  EXPECT_EQ(scroll.wheel(60), -kWheelLines);
  EXPECT_EQ(scroll.wheel(60), 0);
  EXPECT_EQ(scroll.wheel(-60), 0) << "back and forth cancel";
  EXPECT_EQ(scroll.wheel(-120), kWheelLines);

  // Coming back to the newest lines drops what was turned so far.
  scroll.scrollBy(scroll.wheel(kWheelDelta), 10);
  EXPECT_EQ(scroll.wheel(100), 0);
  // Without the reset the stored 100 and the next 100 would make 200, enough for a notch.
  scroll.toNewest();
  EXPECT_EQ(scroll.wheel(100), 0) << "100 of a new turn, not 200";
}

TEST(ScrollBackTest, OnlyANewPaneTextBringsTheViewBack) {
  ScrollBack scroll;
  // The remembered text starts out empty, so the first text that is not empty counts as new even
  // though the view has not moved.
  EXPECT_TRUE(scroll.paneShown("Hello\n"));
  ASSERT_TRUE(scroll.scrollBy(-5, 20));
  EXPECT_FALSE(scroll.paneShown("Hello\n")) << "the same text again (a menu command)";
  EXPECT_EQ(scroll.linesBack(), 5u);
  EXPECT_TRUE(scroll.paneShown("Hello\nHow are you?\n"));
  EXPECT_FALSE(scroll.scrolled());
}

// The position is first put at 30 and then cut to 12 by the smaller layout. One more line back
// changes nothing, since 12 is already the furthest, while one line forward gives 11.
TEST(ScrollBackTest, APositionPastASmallerLayoutIsCut) {
  ScrollBack scroll;
  ASSERT_TRUE(scroll.toFirst(30));
  scroll.keepWithin(12);
  EXPECT_EQ(scroll.linesBack(), 12u);
  EXPECT_FALSE(scroll.scrollBy(-1, 12));
  EXPECT_TRUE(scroll.scrollBy(1, 12));
  EXPECT_EQ(scroll.linesBack(), 11u);
}

TEST(WrapTextTest, BreaksAtBlanksCutsLongWordsAndKeepsEmptyLines) {
  struct Case {
    const char* text;
    std::size_t width;
    std::vector<std::string> lines;
  };
  // Two rows are less obvious. Five blanks at width 2 give one line of two blanks: nothing else
  // stands before the break, so the blanks up to it are kept and the rest are skipped. "aaa
  // bbb" at width 5 breaks at the blank at index 5, then loses the blanks on both sides of it.
  const Case cases[] = {
      {"", 5, {}},
      {"abc\n", 5, {"abc"}},
      {"abc\n\ndef", 5, {"abc", "", "def"}},
      {"aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
      {"aaa    bbb", 5, {"aaa", "bbb"}},
      {"aaaaa bbb", 5, {"aaaaa", "bbb"}},  // the blank just past the edge
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"     ", 2, {"  "}},
      {"ab", 0, {"a", "b"}},  // at least one byte a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrapText(c.text, columns(c.width)), c.lines);
  }
}

TEST(WrapTextTest, MeasuredWidthsFollowTheText) {
  // Wide letters: "W" takes two columns of a six-column pane.
  const LineFit fit = [](std::string_view line) {
    std::size_t used = 0, bytes = 0;
    // Counts the bytes whose columns still fit into six. For "ab W cd" the columns run 1, 2, 3, 5,
    // 6, 7, so five bytes fit and the line breaks at the blank after "W".
    for (char c : line) {
      used += c == 'W' ? 2 : 1;
      if (used > 6) break;
      ++bytes;
    }
    return bytes;
  };
  EXPECT_EQ(wrapText("WWW WWW abc", fit), (std::vector<std::string>{"WWW", "WWW", "abc"}));
  EXPECT_EQ(wrapText("ab W cd", fit), (std::vector<std::string>{"ab W", "cd"}));
}

}  // namespace
}  // namespace zorvan
