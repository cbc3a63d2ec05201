/*
 * Pins the arithmetic of the editor's screens with plain values and no terminal: how rows and
 * columns are shared out, how text is clipped or wrapped, and where lists and the form scroll.
 * Tables of cases hold the boundary values, and loops sweep sizes for rules that must hold at any
 * of them. The form tests instead drive one EditorForm through a chain of focus moves and edits,
 * so a step there depends on the state the steps before it left. Expected numbers are written out,
 * so a change of layout has to be made here too.
 */
#include "app/tui/editor_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tui/layout.h"
#include "dialogue/menu.h"
#include "text/cp1251.h"

namespace zorvan::tui {
namespace {

// Literals here are UTF-8, while the form and the line-wrapping functions work in Windows-1251.
// One byte is then one character, which is why the tests below can compare size() with a number of
// columns.
std::string cp(const char* utf8) { return utf8ToCp1251(utf8); }

// One row or one column under the minimum gives no layout at all. From there up, the rows are
// counted from the bottom: with 24 rows the hints are on row 23, the message on 22 and the body
// ends at 21.
TEST(EditorView, FullScreenViewsKeepBodyMessageAndHintsInsideTheScreen) {
  EXPECT_FALSE(layoutView(kMinRows - 1, 80));
  EXPECT_FALSE(layoutView(24, kMinColumns - 1));
  for (int rows : {kMinRows, 24, 60}) {
    SCOPED_TRACE(rows);
    const std::optional<ViewLayout> layout = layoutView(rows, 40);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->hintRow, rows - 1);
    EXPECT_EQ(layout->messageRow, rows - 2);
    EXPECT_EQ(layout->bodyBottom, rows - 3);
    EXPECT_LT(layout->headerRow, layout->bodyTop);
    EXPECT_GE(layout->bodyRows(), 3) << "a list, and room for a question box";
  }
}

// A long message (a read-only base's reason) takes rows from the body, as
// many as it needs up to five, and never the body's last three.
TEST(EditorView, LongMessagesTakeRowsFromTheBody) {
  // The second number is what the message asks for, the third what it gets. With 9 rows a message
  // asking for five gets three: the hints take row 8, the message rows 5 to 7, and the body ends
  // at row 4 with its three rows kept. Asking for none still gets one, so the message row is there
  // even when it is empty.
  const struct {
    int rows;
    int messageRows;
    int expectedMessageRows;
  } cases[] = {
      {24, 0, 1}, {24, 2, 2}, {24, 5, 5}, {24, 9, 5}, {9, 5, 3}, {8, 3, 2}, {kMinRows, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " " + std::to_string(c.messageRows));
    const std::optional<ViewLayout> layout = layoutView(c.rows, 40, c.messageRows);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->messageRows, c.expectedMessageRows);
    EXPECT_EQ(layout->messageRow + layout->messageRows, layout->hintRow);
    EXPECT_EQ(layout->bodyBottom + 1, layout->messageRow);
    EXPECT_GE(layout->bodyRows(), 3);
  }

  const std::string reason =
      cp("Только просмотр: Файл базы сохранён в другой кодировке (в его начале метка порядка "
         "байтов): перезапись его испортила бы. Сохраните его в Windows-1251.");
  for (int columns : {40, 80, 200}) {
    SCOPED_TRACE(columns);
    const std::vector<std::string> lines = messageLines(reason, columns);
    ASSERT_FALSE(lines.empty());
    ASSERT_LE(lines.size(), static_cast<std::size_t>(kMaxMessageRows));
    std::string joined;
    // Wrapping drops the blank at each break, so putting one blank back between the lines must
    // give the reason again, with no word lost or cut.
    for (const std::string& line : lines) {
      EXPECT_LT(static_cast<int>(line.size()), columns) << "the last column stays free";
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, reason) << "the whole reason is shown";
  }
  // With no blank to break at, the text has to be split inside the word. Five rows of at most 39
  // characters hold 195 of the 500, so the last row must end in the dots.
  const std::vector<std::string> cut = messageLines(std::string(500, 'x'), 40);
  ASSERT_EQ(cut.size(), static_cast<std::size_t>(kMaxMessageRows));
  EXPECT_TRUE(cut.back().ends_with("...")) << "a message too long for its rows says it is cut";
  EXPECT_TRUE(messageLines("", 80).empty());
}

TEST(EditorView, CellsAreClippedWithAnEllipsisAndPadded) {
  // The ellipsis counts towards the width: at 6 the seven characters become five and the ellipsis.
  // At 7 the text fits exactly and must not be cut, and at 0 there is no room even for the
  // ellipsis.
  const struct {
    std::wstring text;
    int width;
    std::wstring cell;
  } cases[] = {
      {L"Привет!", 10, L"Привет!   "},
      {L"Привет!", 7, L"Привет!"},
      {L"Привет!", 6, L"Приве…"},
      {L"Привет!", 1, L"…"},
      {L"", 3, L"   "},
      {L"Привет!", 0, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_wstring(c.width));
    EXPECT_EQ(clippedCell(c.text, c.width), c.cell);
  }
}

// A row is exactly as wide as the terminal at every width the layout takes,
// the set's number stands right-aligned, and no cell runs into the next.
TEST(EditorView, ListRowsFillTheWidthInTheirColumns) {
  // Longer than the widest row tried, so the answer and the questions are both cut at every width
  // and their ellipses mark where the cells end.
  const std::wstring longText(300, L'ж');
  for (int columns = kMinColumns; columns <= 200; ++columns) {
    SCOPED_TRACE(columns);
    const ListColumns list = listColumns(columns);
    ASSERT_EQ(list.set + list.answer + list.questions, columns);
    ASSERT_GE(list.answer, 10);
    ASSERT_GE(list.questions, 10);
    const std::wstring row = listRow(L"12 из 34", longText, longText, list);
    ASSERT_EQ(static_cast<int>(row.size()), columns);
    // The number's cell and the answer's cell each end in a blank, which separates them from the
    // next cell. The answer's ellipsis therefore stands one column before its cell's end, while
    // the questions run to the edge of the row.
    EXPECT_EQ(row[static_cast<std::size_t>(list.set - 1)], L' ');
    EXPECT_EQ(row[static_cast<std::size_t>(list.set + list.answer - 2)], L'…');
    EXPECT_EQ(row[static_cast<std::size_t>(list.set + list.answer - 1)], L' ');
    EXPECT_EQ(row.back(), L'…');
  }
  // At 80 columns the cells are 9, 31 and 40 wide; at 40 columns they are 7, 14 and 19. The number
  // is aligned right within 8 of its 9 columns, hence the two blanks before it.
  EXPECT_EQ(listRow(L"2 из 3", L"Пятнистый.", L"жираф / какой жираф", listColumns(80)),
            L"  2 из 3 Пятнистый." + std::wstring(21, L' ') + L"жираф / какой жираф" +
                std::wstring(21, L' '));
  EXPECT_EQ(
      listRow(L"", L"Да.", L"ну", listColumns(40)),
      std::wstring(7, L' ') + L"Да." + std::wstring(11, L' ') + L"ну" + std::wstring(17, L' '));
}

// The view moves by the least that shows the selection: with ten rows from 0, selecting 10 gives
// 10 - 10 + 1 = 1, and selecting 49 above a view at 50 gives 49. The result is also held to count
// - rows, so a view at 95 of 100 falls back to 90 and leaves no empty rows at the end.
TEST(EditorView, TheListScrollsOnlyAsFarAsTheSelectionNeeds) {
  const struct {
    std::size_t first, selected, count, rows, expected;
  } cases[] = {
      {0, 0, 5, 10, 0},    // everything fits
      {3, 4, 5, 10, 0},    // fits again after the list shrank
      {0, 9, 100, 10, 0},  // the last row shown
      {0, 10, 100, 10, 1},   {50, 49, 100, 10, 49},
      {50, 55, 100, 10, 50}, {95, 99, 100, 10, 90},  // a list that shrank under the view
      {0, 5, 100, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.selected));
    EXPECT_EQ(keepInView(c.first, c.selected, c.count, c.rows), c.expected);
  }
}

// A page is 20 rows here, so it moves 19: from 100 up to 81 or down to 119. A selection past the
// end is first brought to the last item, so 7 in a list of 3 counts as 2 and goes up to 1. An
// empty list gives 0, which callers can't use as an index.
TEST(EditorView, SelectionMovesStayInTheList) {
  const struct {
    std::size_t selected, count;
    ListMove move;
    std::size_t expected;
  } cases[] = {
      {0, 10000, ListMove::up, 0},
      {5, 10000, ListMove::up, 4},
      {5, 10000, ListMove::down, 6},
      {9999, 10000, ListMove::down, 9999},
      {5, 10000, ListMove::pageUp, 0},
      {100, 10000, ListMove::pageUp, 81},  // a page keeps one row in view
      {100, 10000, ListMove::pageDown, 119},
      {9990, 10000, ListMove::pageDown, 9999},
      {500, 10000, ListMove::home, 0},
      {500, 10000, ListMove::end, 9999},
      {7, 3, ListMove::up, 1},  // a selection past a list that shrank
      {0, 0, ListMove::end, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + " " + std::to_string(static_cast<int>(c.move)));
    EXPECT_EQ(movedSelection(c.selected, c.count, c.move, 20), c.expected);
  }
  EXPECT_EQ(movedSelection(5, 100, ListMove::pageDown, 1), 6u) << "a one-row page still moves";
}

TEST(EditorView, TheFormHoldsTheQuestionsOneALine) {
  // Empty lines must survive loading and reading back: the last case is three lines, the first and
  // last of them empty. Empty text still gives one line, and that line must read back as empty
  // text.
  const char* const cases[] = {"", "жираф", "жираф\nкакой жираф", "\nжираф\n"};
  for (const char* questions : cases) {
    SCOPED_TRACE(questions);
    EditorForm form;
    form.load(cp("Ответ."), cp(questions), true);
    EXPECT_EQ(form.questionsText(), cp(questions));
    EXPECT_EQ(form.answer().text(), cp("Ответ."));
    EXPECT_TRUE(form.directive());
    EXPECT_GE(form.questions().size(), 1u) << "always a line to type a question in";
    EXPECT_EQ(form.focus(), 0u);
  }
}

// Focus 0 is the answer, the question lines follow from 1, and the toggle is last. Moving on from
// either end wraps round, which is how one step back from the answer reaches the toggle. The
// toggle has no line to edit, so focusedLine() is null there and must be checked before use.
TEST(EditorView, FormFieldsTakeTheFocusInTurnAndQuestionLinesComeAndGo) {
  EditorForm form;
  form.load("a", "q1\nq2", false);
  ASSERT_EQ(form.fieldCount(), 4u);  // answer, two questions, the toggle
  EXPECT_EQ(form.focusedLine(), &form.answer());
  form.focusPrevious();
  EXPECT_TRUE(form.toggleFocused());
  EXPECT_EQ(form.focusedLine(), nullptr);
  form.focusNext();
  EXPECT_TRUE(form.answerFocused());

  // A new line goes after the focused question and takes the focus.
  form.focusNext();
  form.addQuestionLine();
  EXPECT_EQ(form.focus(), 2u);
  form.focusedLine()->insert('x');
  EXPECT_EQ(form.questionsText(), "q1\nx\nq2");
  EXPECT_FALSE(form.removeEmptyQuestionLine()) << "a line with text stays";

  // From the answer or the toggle, the new line goes last.
  form.focusPrevious();
  form.focusPrevious();
  ASSERT_TRUE(form.answerFocused());
  form.addQuestionLine();
  EXPECT_EQ(form.focus(), 4u);
  EXPECT_EQ(form.questionsText(), "q1\nx\nq2\n");
  // Removing the last question line moves the focus from 4 to 3, the line before it. Left at 4, it
  // would now be on the toggle.
  EXPECT_TRUE(form.removeEmptyQuestionLine());
  EXPECT_EQ(form.questionsText(), "q1\nx\nq2");
  EXPECT_EQ(form.focus(), 3u);

  EditorForm single;
  single.focusNext();
  EXPECT_FALSE(single.removeEmptyQuestionLine()) << "the only question line stays";
  EXPECT_FALSE(single.holdsUnmappable());
  single.focusedLine()->insert(kUnmappableInField);
  EXPECT_TRUE(single.holdsUnmappable());
}

// However many questions and whichever field has the focus, the focused
// field (and the label above the answer and the first question) is shown.
TEST(EditorView, TheFormScrollsToTheFocusedField) {
  for (std::size_t count : {1u, 3u, 30u}) {
    for (int rows : {4, 6, 19}) {
      // The offset is carried from one focus to the next, as when a person tabs through the form,
      // so each result depends on the scrolling before it.
      int first = 0;
      for (std::size_t focus = 0; focus < count + 2; ++focus) {
        SCOPED_TRACE(std::to_string(count) + " " + std::to_string(rows) + " " +
                     std::to_string(focus));
        first = formFirstRow(first, focus, count, rows);
        const int row = formFieldRow(focus, count);
        EXPECT_GE(row, first);
        EXPECT_LT(row, first + rows);
        if (focus <= 1) {
          EXPECT_LE(first, row - 1);
        }
        // The view must not run past the form's end, and a form that fits starts at row 0: one
        // question makes six rows, so 19 rows show all of it.
        EXPECT_LE(first + rows, std::max(formRows(count), rows));
      }
      // Back to the answer: the form is at its top again.
      EXPECT_EQ(formFirstRow(first, 0, count, rows), 0);
    }
  }
  EXPECT_EQ(formRows(2), 7);  // two labels, three lines, a blank row, the toggle
}

TEST(EditorView, WhyGivesTheRecordsRowsAndKeepsRoomForTheLines) {
  // The records take their number plus two rows: three records take 5 of 19 and leave 14. Forty
  // are held to 9, so the lines keep 10. In 5 rows two records get 3 instead of 4, and in 2 rows
  // they get none.
  const struct {
    int bodyRows;
    std::size_t records;
    WhySplit expected;
  } cases[] = {
      {19, 0, {19, 0}},  {19, 1, {16, 3}}, {19, 3, {14, 5}},
      {19, 40, {10, 9}}, {5, 2, {2, 3}},   {2, 2, {2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bodyRows) + " " + std::to_string(c.records));
    const WhySplit split = splitWhy(c.bodyRows, c.records);
    EXPECT_EQ(split.lineRows, c.expected.lineRows);
    EXPECT_EQ(split.recordRows, c.expected.recordRows);
  }
}

// At 30 columns a line may hold 29 characters. The answer's line is 25 long up to its second word
// and the next word would make it 31, so it breaks there, and the rest repeats the two-blank
// indent. The empty line stays as a separator.
TEST(EditorView, WhyLinesWrapUnderTheirIndent) {
  const std::vector<std::string> lines = {
      cp("Ответ дала запись:"),
      cp("  Ответ: Хорошо, спасибо. Учусь понемногу."),
      "",
      cp("  Вопросы: Как дела."),
  };
  const struct {
    int columns;
    std::vector<std::string> shown;
  } cases[] = {
      {80,
       {"Ответ дала запись:", "  Ответ: Хорошо, спасибо. Учусь понемногу.", "",
        "  Вопросы: Как дела."}},
      {30,
       {"Ответ дала запись:", "  Ответ: Хорошо, спасибо.", "  Учусь понемногу.", "",
        "  Вопросы: Как дела."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    std::vector<std::string> expected;
    for (const std::string& line : c.shown) expected.push_back(cp(line.c_str()));
    const std::vector<std::string> shown = whyScreenLines(lines, c.columns);
    EXPECT_EQ(shown, expected);
    for (const std::string& line : shown) EXPECT_LT(static_cast<int>(line.size()), c.columns);
  }
}

// Joins the hints with two blanks, the gap fittingHints() counts between them, so the text is as
// wide as that function reckoned.
std::wstring hintLine(const std::vector<KeyHint>& hints, int columns) {
  std::wstring line;
  for (const KeyHint& hint : fittingHints(hints, columns)) {
    if (!line.empty()) line += L"  ";
    line += std::wstring(hint.keys) + L" " + std::wstring(hint.action);
  }
  return line;
}

TEST(EditorView, HintRowsNameTheEditorsActionsAndShortenOnNarrowTerminals) {
  const struct {
    const std::vector<KeyHint>& hints;
    std::wstring at80;
    std::wstring at40;
  } cases[] = {
      {editorListHints(),
       L"Esc Закрыть  Enter Править  F8 Удалить  F7 Новая запись  F6 Отменить правку",
       L"Esc Закрыть  Enter Править  F8 Удалить"},
      {editorFormHints(), L"F2 Сохранить  Esc Закрыть  Tab Поле  Enter Новый вопрос  F8 Удалить",
       L"F2 Сохранить  Esc Закрыть  Tab Поле"},
      {confirmHints(), L"Enter Удалить  Esc Не удалять", L"Enter Удалить  Esc Не удалять"},
      {unsavedHints(), L"Enter/д Да  н Нет  Esc Отмена", L"Enter/д Да  н Нет  Esc Отмена"},
      {whyHints(), L"Esc Закрыть  Enter Открыть в редакторе  ↑↓ Запись  PgUp/PgDn Прокрутка",
       L"Esc Закрыть  Enter Открыть в редакторе"},
  };
  // The widths passed are one less than the terminal's. In 39 columns the list's first three hints
  // take 11 + 2 + 13 + 2 + 10 = 38, so the fourth is dropped.
  for (const auto& c : cases) {
    EXPECT_EQ(hintLine(c.hints, 79), c.at80);
    EXPECT_EQ(hintLine(c.hints, 39), c.at40);
  }
}

TEST(EditorView, MenuItemsWithAKeyAreWideEnoughToShowIt) {
  // Takes the last menu of the bar, so a menu added after it would be the one checked here. Two
  // blanks part an item's text from its key, and an item without a key needs neither.
  const MenuItem& editor = menuBar().back();
  for (const MenuItem& item : editor.items) {
    const std::size_t key = menuShortcut(item.command).size();
    EXPECT_EQ(menuItemColumns(item), static_cast<int>(item.text.size() + (key == 0 ? 0 : 2 + key)));
  }
}

}  // namespace
}  // namespace zorvan::tui
