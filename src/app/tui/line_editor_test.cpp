#include "app/tui/line_editor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zorvan::tui {
namespace {

// Runs a little key script on an editor: a letter types itself, and
// < > H E B D are Left, Right, Home, End, Backspace and Delete; [ ] are
// Ctrl+Left and Ctrl+Right, U K W are Ctrl+U, Ctrl+K and Ctrl+W.
void play(LineEditor* editor, const std::string& keys) {
  for (char key : keys) {
    switch (key) {
      case '<':
        editor->moveLeft();
        break;
      case '>':
        editor->moveRight();
        break;
      case 'H':
        editor->moveHome();
        break;
      case 'E':
        editor->moveEnd();
        break;
      case 'B':
        editor->backspace();
        break;
      case 'D':
        editor->deleteForward();
        break;
      case '[':
        editor->moveWordLeft();
        break;
      case ']':
        editor->moveWordRight();
        break;
      case 'U':
        editor->killToStart();
        break;
      case 'K':
        editor->killToEnd();
        break;
      case 'W':
        editor->killWordBefore();
        break;
      default:
        editor->insert(key);
    }
  }
}

TEST(LineEditor, EditsAsPeopleExpect) {
  struct Case {
    const char* keys;
    const char* text;
    std::size_t cursor;
  };
  // One case a line (clang-format does not settle on a layout for this table).
  // clang-format off
  static const Case kCases[] = {
      {"abc", "abc", 3},
      {"abc<<x", "axbc", 2},
      {"abcHx", "xabc", 1},
      {"abcHxEy", "xabcy", 5},
      {"abcB", "ab", 2},
      {"abc<B", "ac", 1},
      {"abcHB", "abc", 0},     // nothing before the cursor
      {"abcD", "abc", 3},      // nothing under the cursor
      {"abcHD", "bc", 0},
      {"abc<<D", "ac", 1},
      {"ab<<<<<>", "ab", 1},   // the cursor stops at the ends
      {"ab>>>", "ab", 2},
      // Words, as a shell's line editor takes them: runs of non-blanks.
      {"ab cd  ef[", "ab cd  ef", 7},
      {"ab cd  ef[[", "ab cd  ef", 3},
      {"ab cd  ef[[[[", "ab cd  ef", 0},
      {"ab cd  efH]", "ab cd  ef", 2},
      {"ab cd  efH]]", "ab cd  ef", 5},
      {"ab cd  efH]]]]", "ab cd  ef", 9},
      {"ab cd  ef[x", "ab cd  xef", 8},
      {"ab cdW", "ab ", 3},
      {"ab cd  W", "ab ", 3},     // the blanks after the word go with it
      {"ab cd<W", "ab d", 3},    // only what is before the cursor
      {"abHW", "ab", 0},
      {"ab cd<<U", "cd", 0},
      {"ab cdHU", "ab cd", 0},
      {"ab cd<<K", "ab ", 3},
      {"ab cdK", "ab cd", 5},
      {"ab cdHKx", "x", 1},
  };
  // clang-format on

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    LineEditor editor(100);
    play(&editor, c.keys);
    EXPECT_EQ(editor.text(), c.text);
    EXPECT_EQ(editor.cursor(), c.cursor);
  }
}

TEST(LineEditor, TypingStopsAtTheLimitWhereverTheCursorIs) {
  LineEditor editor(2999);
  for (int i = 0; i < 3005; ++i) editor.insert('a');
  EXPECT_EQ(editor.text().size(), 2999u);
  editor.moveHome();
  EXPECT_FALSE(editor.insert('b'));
  EXPECT_EQ(editor.text(), std::string(2999, 'a'));
  editor.backspace();  // at the start: nothing to remove
  editor.deleteForward();
  EXPECT_TRUE(editor.insert('b'));
  EXPECT_EQ(editor.text(), "b" + std::string(2998, 'a'));
}

TEST(LineEditor, TextSetFromOutsideIsKeptWholeWithTheCursorAtItsEnd) {
  LineEditor editor(5);
  editor.setText("_ZAPYSK_/x");
  EXPECT_EQ(editor.text(), "_ZAPYSK_/x");
  EXPECT_EQ(editor.cursor(), 10u);
  EXPECT_FALSE(editor.insert('y'));
  editor.setText("");
  EXPECT_EQ(editor.cursor(), 0u);
}

TEST(LineEditor, ScrollsOnlyAsFarAsTheCursorNeeds) {
  LineEditor editor(2999);
  for (int i = 0; i < 100; ++i) editor.insert(static_cast<char>('a' + i % 26));
  EXPECT_EQ(editor.scrollFor(10), 91u);  // the cursor after the last character, in the last column
  editor.moveLeft();
  EXPECT_EQ(editor.scrollFor(10), 91u);  // still in view: no jump
  editor.moveHome();
  EXPECT_EQ(editor.scrollFor(10), 0u);
  editor.moveRight();
  EXPECT_EQ(editor.scrollFor(10), 0u);
  editor.moveEnd();
  EXPECT_EQ(editor.scrollFor(10), 91u);
  for (int i = 0; i < 95; ++i) editor.backspace();
  EXPECT_EQ(editor.scrollFor(10), 0u);  // the short text is shown whole again
}

TEST(LineEditor, CursorStaysInViewThroughRandomEditing) {
  std::mt19937 random(12345);
  const std::string keys = "abc <>HEBD[]UKW";
  for (std::size_t width : {1u, 2u, 7u, 40u}) {
    LineEditor editor(60);
    std::size_t lastScroll = 0;
    for (int step = 0; step < 5000; ++step) {
      const std::size_t before = editor.cursor();
      play(&editor, std::string(1, keys[random() % keys.size()]));
      const std::size_t scroll = editor.scrollFor(width);
      SCOPED_TRACE("width " + std::to_string(width) + ", step " + std::to_string(step));
      ASSERT_LE(scroll, editor.cursor());
      ASSERT_LT(editor.cursor(), scroll + width);
      ASSERT_LE(scroll, editor.text().size());
      // Scrolling never hides text on the left while the field has room.
      if (editor.text().size() + 1 <= width) {
        ASSERT_EQ(scroll, 0u);
      }
      // A cursor that stays put inside the view does not move the view,
      // unless text was removed from under the view's right end.
      if (editor.cursor() == before && before >= lastScroll && before < lastScroll + width &&
          editor.text().size() + 1 >= lastScroll + width) {
        ASSERT_EQ(scroll, lastScroll);
      }
      lastScroll = scroll;
    }
  }
}

}  // namespace
}  // namespace zorvan::tui
