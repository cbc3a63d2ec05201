// The terminal's screens as the person sees them, read from the grid of
// cells the views draw into, without a terminal: the program runs on a
// scripted terminal of a given size, keys are pressed, and the screen at
// each look is compared cell by cell with the screen written here.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/tui/cell_grid.h"
#include "app/tui/terminal_io.h"
#include "app/tui/terminal_window.h"
#include "core/pane.h"
#include "dialogue/zorvan_dlg.h"
#include "state/chat_state.h"
#include "testing/program_folder_fixture.h"

namespace zorvan::tui {
namespace {

using zorvan::testing::cp;

// A terminal of a fixed size whose keys come from a script. A look in the
// script keeps the screen as it is shown at that moment; once the script is
// over, Escape closes whatever is open.
class ScriptedTerminal : public TerminalIo {
 public:
  // No screen exists before the first show, so a look taken that early would keep a grid of no
  // rows.
  ScriptedTerminal(int rows, int columns) : rows_(rows), columns_(columns), shown_(0, 0) {}

  // One step is queued for each character. Nothing reaches the program until it calls readKey, so
  // a test writes its whole script before it calls run.
  void type(std::u32string_view text) {
    for (char32_t c : text) script_.push_back({characterKey(c), false});
  }
  void press(unsigned functionCode) { script_.push_back({functionKeyEvent(functionCode), false}); }
  void pressCharacter(char32_t c) { script_.push_back({characterKey(c), false}); }
  // The step's key stays empty: readKey takes the picture and goes on to the next step without
  // returning it.
  void look() { script_.push_back({{}, true}); }

  // Grids in the order of the look steps, each a copy, so screens drawn later leave them as they
  // were. Tests check how many there are before they index them.
  const std::vector<CellGrid>& looks() const { return looks_; }
  const std::string& title() const { return title_; }

  // Hands out the script one key per call. Looks that stand before the next key are taken first,
  // when the program has come back to wait for input after the earlier keys. With «привет», Enter
  // and a look, seven waiting calls return keys; the eighth stores the screen and, as the script
  // is now empty, returns Escape.
  KeyEvent readKey(int timeoutMs) override {
    // A wait of no time: the pump has a screen to draw first.
    if (timeoutMs == 0) return {};
    while (!script_.empty()) {
      // A copy, not a reference: pop_front destroys the element before its key is returned.
      const Step step = script_.front();
      script_.pop_front();
      if (!step.look) return step.key;
      looks_.push_back(shown_);
    }
    // Twenty Escapes are returned after the script's end. The 21st such call fails the test and
    // returns inputEnded, so a view that ignores Escape does not keep the test running on Escapes
    // without end.
    if (++escapes_ > 20) {
      ADD_FAILURE() << "the script left a view that Escape does not close";
      return {KeyEvent::Kind::inputEnded, 0, {}};
    }
    return characterKey(kEscape);
  }
  // Script steps are whole key events, so an Escape here is never the start of a longer sequence.
  bool escapeIsAlone() override { return true; }
  bool hungUp() const override { return false; }
  int rows() const override { return rows_; }
  int columns() const override { return columns_; }
  // TheConversation looks for this pair number, 1, in every drawn cell, so a cell drawn with
  // another pair shows up there.
  CellStyle normalStyle() const override { return {1}; }
  // The grid is copied, since the caller may draw its next screen into the same object.
  void show(const CellGrid& grid) override { shown_ = grid; }
  void flush() override {}
  void setTitle(const std::string& utf8Title) override { title_ = utf8Title; }

 private:
  // Either a key to return or, with look set, a moment to record; the key is then unused.
  struct Step {
    KeyEvent key;
    bool look = false;
  };
  int rows_;
  int columns_;
  // Consumed from the front; once it is empty, readKey turns to Escapes.
  std::deque<Step> script_;
  // The last grid shown, which a look copies into looks_.
  CellGrid shown_;
  std::vector<CellGrid> looks_;
  std::string title_;
  // Counts the Escapes added after the script's end, not those a test presses itself.
  int escapes_ = 0;
};

// Four records, two of which ask the same question.
const char* const kBase =
    "!Жёлтый и длинный.#жираф#какой жираф\r\n"
    "!Пятнистый.#жираф#какой жираф\r\n"
    "!Привет!#привет\r\n"
    "!Кот ловит мышей.#кот#что делает кот";

// Gives each test a program folder and run, which drives the dialogue and its window against a
// ScriptedTerminal. The order in a test matters: queue the script, call run, then read the looks,
// because run comes back only after the added Escapes have closed the program.
class ScreenTest : public zorvan::testing::ProgramFolderTest {
 protected:
  // Runs the program on terminal until its script is over, as main() does,
  // on the base as kBase has it.
  void run(ScriptedTerminal* terminal) {
    // Written anew for each run: a test that loops over screen sizes stays in one folder, so the
    // second size would otherwise start from whatever the first left in the base. It has to come
    // before onInitDialog, which is given that folder.
    writeFile("Baza.bzk", cp(kBase));
    // The dialogue is given the addresses of chat and window, so both are declared before it:
    // locals are destroyed in reverse order, and the dialogue goes first.
    ChatState chat;
    TerminalWindow window(terminal);
    CZorvanDlg dlg(&chat, &window);
    window.setCaption(std::string(kCaption));
    window.refresh(chat);
    dlg.onInitDialog(zorvan::testing::coreName(folder));
    window.run(&dlg, &chat);
    // Part of the run, so that whatever closing the dialogue does to the files has happened by the
    // time a test reads them.
    dlg.onDestroy();
  }
};

// A screen's rows as text, and the rows expected, padded with blanks to the
// screen's width, compared row by row: every cell's character.
void expectScreen(const CellGrid& grid, const std::vector<std::string>& expected) {
  // Fatal, because the loop indexes expected by the grid's row numbers. A fatal failure returns
  // from this helper only; the calling test goes on with its other checks.
  ASSERT_EQ(static_cast<std::size_t>(grid.rows()), expected.size());
  for (int row = 0; row < grid.rows(); ++row) {
    std::string want = expected[static_cast<std::size_t>(row)];
    std::size_t width = 0;
    // Counts characters, not bytes: in UTF-8 the bytes after a character's first have the form
    // 10xxxxxx and are skipped. «Кот» is six bytes but three columns. The count serves as a width
    // because each character of these screens takes one cell.
    for (unsigned char c : want) width += (c & 0xC0) != 0x80 ? 1 : 0;
    // A row that is too wide stops here, as the unsigned subtraction below would wrap round to an
    // enormous count of blanks.
    ASSERT_LE(width, static_cast<std::size_t>(grid.columns())) << "row " << row;
    // The menu bar's row, for example, is 25 characters long, so it gains 55 blanks on 80 columns
    // and 15 on 40.
    want.append(static_cast<std::size_t>(grid.columns()) - width, ' ');
    // Not fatal, so that a mismatch in one row still lets the rows after it be compared and
    // reported.
    EXPECT_EQ(grid.rowText(row), want) << "row " << row;
  }
}

// The cells of row from column `from` up to `to` (not included) all in
// reverse video, or none of them.
::testing::AssertionResult reversed(const CellGrid& grid, int row, int from, int to, bool lit) {
  // Stops at the first cell that differs and names it in the failure. The range 0 to 2 covers
  // columns 0 and 1, and an empty range succeeds.
  for (int column = from; column < to; ++column) {
    if (grid.at(row, column).style.reverse != lit) {
      return ::testing::AssertionFailure() << "row " << row << " column " << column;
    }
  }
  return ::testing::AssertionSuccess();
}

// A terminal's size in character cells, rows first, in the order ScriptedTerminal takes them.
struct Size {
  int rows;
  int columns;
};
constexpr Size kLarge = {24, 80};
// Small enough to make the views give way: hints are dropped, the menu scrolls, long texts are cut
// and the explanation shows four of its six lines.
constexpr Size kSmall = {10, 40};

// A phrase typed and sent.
void typeAndSend(ScriptedTerminal* terminal, std::u32string_view phrase) {
  // Nothing is sent yet: the phrase and the carriage return, which stands for Enter, only join the
  // script.
  terminal->type(phrase);
  terminal->pressCharacter(U'\r');
}

// The phrase «привет» is the question of the third record in kBase, whose answer then stands both
// in the pane and in the line below it. The narrow hint row keeps whole hints only: the first
// four, with two blanks between them, take 39 columns, and the fifth with its blanks would add 21,
// well past 40.
TEST_F(ScreenTest, TheConversation) {
  const struct {
    Size size;
    std::vector<std::string> screen;
  } cases[] = {
      {kLarge,
       {
           "  Управление     Редактор",
           "┌────────────────────────────────── Гомбрик ───────────────────────────────────┐",
           "│ Человек:  Привет.                                                            │",
           "│ Гомбрик:   Привет!                                                           │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "└──────────────────────────────────────────────────────────────────────────────┘",
           "                                     Привет!",
           ">",
           "F9 меню  Esc выход  F4 база  F3 почему?  PgUp/PgDn прокрутка  ↑↓ прежние фразы",
       }},
      {kSmall,
       {
           "  Управление     Редактор",
           "┌────────────── Гомбрик ───────────────┐",
           "│ Человек:  Привет.                    │",
           "│ Гомбрик:   Привет!                   │",
           "│                                      │",
           "│                                      │",
           "└──────────────────────────────────────┘",
           "                 Привет!",
           ">",
           "F9 меню  Esc выход  F4 база  F3 почему?",
       }},
  };
  for (const auto& c : cases) {
    // Both sizes run in one test, so a failure needs the width beside it to tell which one it came
    // from.
    SCOPED_TRACE(c.size.columns);
    ScriptedTerminal terminal(c.size.rows, c.size.columns);
    typeAndSend(&terminal, U"привет");
    // Queued after the carriage return, so the picture is taken when the program next waits for a
    // key, with the reply already shown.
    terminal.look();
    run(&terminal);
    // Fatal, since the next line takes the first look without asking whether there is one.
    ASSERT_EQ(terminal.looks().size(), 1u);
    const CellGrid& grid = terminal.looks()[0];
    expectScreen(grid, c.screen);
    // Every cell in the program's colours; the keys of the hints in
    // reverse video, what they do beside them not.
    const int hintRow = c.size.rows - 1;
    for (int row = 0; row < grid.rows(); ++row) {
      for (int column = 0; column < grid.columns(); ++column) {
        // A cell that nothing was put into reads as a blank but is not drawn, so its style is
        // passed over.
        if (grid.at(row, column).drawn) {
          EXPECT_EQ(grid.at(row, column).style.pair, 1);
        }
      }
    }
    EXPECT_TRUE(reversed(grid, hintRow, 0, 2, true));  // "F9"
    // Columns 2 to 8 hold a blank, «меню» and the two blanks before the next hint; at column 9
    // «Esc» begins, which is another key.
    EXPECT_TRUE(reversed(grid, hintRow, 2, 9, false));
    EXPECT_TRUE(reversed(grid, 0, 0, c.size.columns, false)) << "the menu is closed";
    // The cursor waits in the input line, after "> ".
    EXPECT_TRUE(grid.cursorVisible());
    // Row 22 of 24, or row 8 of 10: the one just above the hints.
    EXPECT_EQ(grid.cursorRow(), c.size.rows - 2);
    EXPECT_EQ(grid.cursorColumn(), 2);
  }
}

// F9 opens the first menu on its first item, and one Down selects the second. Eight items need ten
// rows with the frame. At 24 rows they fit; at 10, between the bar and the hint row, eight rows
// are left, so the box holds six items and the ▼ in its frame says that more follow.
TEST_F(ScreenTest, TheMenuOpenWithItsSecondItemSelected) {
  const struct {
    Size size;
    std::vector<std::string> screen;
  } cases[] = {
      {kLarge,
       {
           "  Управление     Редактор",
           "┌──────────────────────────┐─────── Гомбрик ───────────────────────────────────┐",
           "│ Вставить команду       ► │                                                   │",
           "│ Последняя фраза          │                                                   │",
           "│ Упорядочить базу         │                                                   │",
           "│ Режим обучения           │                                                   │",
           "│ Понимать похожие слова   │                                                   │",
           "│ Отвечать только уверенно │                                                   │",
           "│ Учиться в разговоре    ► │                                                   │",
           "│ Время по-русски          │                                                   │",
           "└──────────────────────────┘                                                   │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "│                                                                              │",
           "└──────────────────────────────────────────────────────────────────────────────┘",
           "                                     Привет!",
           ">",
           "Enter выбрать  Esc назад  ↑↓ пункт  ←→ меню  F9 закрыть меню",
       }},
      {kSmall,
       {
           "  Управление     Редактор",
           // Too tall for the screen: the items below scroll into view.
           "┌──────────────────────────┐───────────┐",
           "│ Вставить команду       ► │           │",
           "│ Последняя фраза          │           │",
           "│ Упорядочить базу         │           │",
           "│ Режим обучения           │           │",
           "│ Понимать похожие слова   │───────────┘",
           "│ Отвечать только уверенно │",
           "└────────────────────────▼─┘",
           "Enter выбрать  Esc назад  ↑↓ пункт",
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size.columns);
    ScriptedTerminal terminal(c.size.rows, c.size.columns);
    // A reply comes first so that the picture also shows what the box covers. On the small screen
    // that includes the line with «Привет!» and the input line.
    typeAndSend(&terminal, U"привет");
    terminal.press(functionKey(9));
    terminal.press(kKeyDown);
    terminal.look();
    run(&terminal);
    ASSERT_EQ(terminal.looks().size(), 1u);
    const CellGrid& grid = terminal.looks()[0];
    expectScreen(grid, c.screen);
    // The bar's menu lit, the other not; in the box, the item selected lit
    // from frame to frame, the one above it not.
    EXPECT_TRUE(reversed(grid, 0, 1, 13, true));
    // «Управление» stands in columns 2 to 11 and is lit with one blank on either side, hence 1 to
    // 12 above. «Редактор» starts at column 17, so this range begins at the blank before it.
    EXPECT_TRUE(reversed(grid, 0, 16, 24, false));
    // Row 1 is the frame and row 2 the first item, so the second item is in row 3. The frame's
    // sides are at columns 0 and 27; the check stops at column 24, just before the one where the
    // submenu arrows stand.
    EXPECT_TRUE(reversed(grid, 3, 1, 25, true));
    EXPECT_TRUE(reversed(grid, 2, 1, 25, false));
    EXPECT_TRUE(reversed(grid, 3, 0, 1, false)) << "the frame";
    // While the menu is open the highlight alone marks the place, and the input line shows no
    // cursor.
    EXPECT_FALSE(grid.cursorVisible());
  }
}

// A menu taller than the screen follows its highlight: Up from the first
// item wraps to the last, which scrolls the box, arrows on the frame showing
// where more items are; a submenu opens beside its item where it is shown.
TEST_F(ScreenTest, ATallMenuScrollsWithItsHighlight) {
  // On this screen six of the eight items show at a time, in rows 2 to 7. No phrase is sent, so
  // the pane behind the menu stays empty.
  ScriptedTerminal terminal(kSmall.rows, kSmall.columns);
  terminal.press(functionKey(9));
  // From item 1 round to item 8. The window then holds items 3 to 8, and the ▲ in the frame stands
  // for the two above.
  terminal.press(kKeyUp);
  terminal.look();
  // To item 7, which has a submenu. The window becomes items 2 to 7, so the highlight keeps to the
  // bottom row although item 7 was in view before.
  terminal.press(kKeyUp);
  // Enter opens the submenu. It is 15 columns wide, and beyond the box, which ends at column 27,
  // only 12 columns remain, so it overlaps the box and takes columns 25 to 39. Its five rows, 4 to
  // 8, end just above the hint row.
  terminal.pressCharacter(U'\r');
  terminal.look();
  // Closes the submenu but leaves the menu open on item 7. The two Downs that follow go to item 8
  // and then round to item 1.
  terminal.pressCharacter(kEscape);
  terminal.press(kKeyDown);
  terminal.press(kKeyDown);
  terminal.look();
  // The menu is still open when the script ends; the added Escapes close it and then the program.
  run(&terminal);
  ASSERT_EQ(terminal.looks().size(), 3u);
  expectScreen(terminal.looks()[0], {
                                        "  Управление     Редактор",
                                        "┌────────────────────────▲─┐───────────┐",
                                        "│ Упорядочить базу         │           │",
                                        "│ Режим обучения           │           │",
                                        "│ Понимать похожие слова   │           │",
                                        "│ Отвечать только уверенно │           │",
                                        "│ Учиться в разговоре    ► │───────────┘",
                                        "│ Время по-русски          │",
                                        "└──────────────────────────┘",
                                        "Enter выбрать  Esc назад  ↑↓ пункт",
                                    });
  // Here the whole inside of the box is checked, columns 1 to 26, with the frame at 0 and 27 left
  // out.
  EXPECT_TRUE(reversed(terminal.looks()[0], 7, 1, 27, true)) << "the last item, lit";
  // One up, the window moves with it; the submenu keeps to the screen.
  expectScreen(terminal.looks()[1], {
                                        "  Управление     Редактор",
                                        "┌────────────────────────▲─┐───────────┐",
                                        "│ Последняя фраза          │           │",
                                        "│ Упорядочить базу         │           │",
                                        "│ Режим обучения         ┌─────────────┐",
                                        "│ Понимать похожие слова │√сразу       │",
                                        "│ Отвечать только уверенн│ с проверкой │",
                                        "│ Учиться в разговоре    │ нет         │",
                                        "└────────────────────────└─────────────┘",
                                        "Enter выбрать  Esc назад  ↑↓ пункт",
                                    });
  // Down past the last item wraps to the first: the box is back at its top.
  expectScreen(terminal.looks()[2], {
                                        "  Управление     Редактор",
                                        "┌──────────────────────────┐───────────┐",
                                        "│ Вставить команду       ► │           │",
                                        "│ Последняя фраза          │           │",
                                        "│ Упорядочить базу         │           │",
                                        "│ Режим обучения           │           │",
                                        "│ Понимать похожие слова   │───────────┘",
                                        "│ Отвечать только уверенно │",
                                        "└────────────────────────▼─┘",
                                        "Enter выбрать  Esc назад  ↑↓ пункт",
                                    });
}

// F3 explains the last reply. The six lines of the explanation fit at 24 rows; at 10 there is room
// for four, and only then does the title row say which are shown, «1–4 из 6».
TEST_F(ScreenTest, WhyAfterAReply) {
  const struct {
    Size size;
    std::vector<std::string> screen;
    // The records to open are listed at the foot of the screen, not straight after the
    // explanation, so the row follows the height: 21 of 24 and 7 of 10.
    int recordRow;
  } cases[] = {
      {kLarge,
       {
           "Почему такой ответ?",
           "Слова фразы: привет",
           "Совпали: привет",
           "Ответ дала запись:",
           "  Ответ: Привет!",
           "  Вопросы: привет",
           "  Счёт: 1 из 1 слов вопроса «привет»",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "Открыть в редакторе:",
           " Ответ дала: Привет!",
           "",
           "Esc Закрыть  Enter Открыть в редакторе  ↑↓ Запись  PgUp/PgDn Прокрутка",
       },
       21},
      {kSmall,
       {
           "Почему такой ответ?            1–4 из 6",
           "Слова фразы: привет",
           "Совпали: привет",
           "Ответ дала запись:",
           "  Ответ: Привет!",
           "",
           "Открыть в редакторе:",
           " Ответ дала: Привет!",
           "",
           "Esc Закрыть  Enter Открыть в редакторе",
       },
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size.columns);
    ScriptedTerminal terminal(c.size.rows, c.size.columns);
    typeAndSend(&terminal, U"привет");
    // Queued after the phrase, since the view explains the reply that the phrase was given.
    terminal.press(functionKey(3));
    terminal.look();
    run(&terminal);
    ASSERT_EQ(terminal.looks().size(), 1u);
    const CellGrid& grid = terminal.looks()[0];
    expectScreen(grid, c.screen);
    EXPECT_TRUE(grid.at(0, 0).style.bold) << "the title";
    // The one record to open, selected.
    EXPECT_TRUE(reversed(grid, c.recordRow, 0, c.size.columns - 1, true));
    // The row above is the heading «Открыть в редакторе:», which is not a choice and must stay
    // unlit. Neither check looks at the last column.
    EXPECT_TRUE(reversed(grid, c.recordRow - 1, 0, c.size.columns - 1, false));
    EXPECT_FALSE(grid.cursorVisible());
  }
}

// F4 opens the base and Down moves from the first record to the second. The two records with the
// same questions are numbered «1 из 2» and «2 из 2»; the others leave «Набор» blank. On 40 columns
// the title goes and long texts are cut: «Жёлтый и длинный.» has 17 characters for 13 columns, so
// 12 are kept and … takes the last.
TEST_F(ScreenTest, TheEditorsListWithTheSecondRecordSelected) {
  const struct {
    Size size;
    std::vector<std::string> screen;
    // The column follows from the label before it: «Править базу  Найти: » is 21 characters long,
    // and «Найти: » alone is 7.
    int searchColumn;  // where typing goes
  } cases[] = {
      {kLarge,
       {
           "Править базу  Найти:                                                     4 из 4",
           "   Набор Ответ                          Вопросы",
           "  1 из 2 Жёлтый и длинный.              жираф / какой жираф",
           "  2 из 2 Пятнистый.                     жираф / какой жираф",
           "         Привет!                        привет",
           "         Кот ловит мышей.               кот / что делает кот",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "Esc Закрыть  Enter Править  F8 Удалить  F7 Новая запись  F6 Отменить правку",
       },
       21},
      {kSmall,
       {
           "Найти:                           4 из 4",
           " Набор Ответ         Вопросы",
           "1 из 2 Жёлтый и дли… жираф / какой жираф",
           "2 из 2 Пятнистый.    жираф / какой жираф",
           "       Привет!       привет",
           "       Кот ловит мы… кот / что делает к…",
           "",
           "",
           "",
           "Esc Закрыть  Enter Править  F8 Удалить",
       },
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size.columns);
    ScriptedTerminal terminal(c.size.rows, c.size.columns);
    terminal.press(functionKey(4));
    terminal.press(kKeyDown);
    terminal.look();
    run(&terminal);
    ASSERT_EQ(terminal.looks().size(), 1u);
    const CellGrid& grid = terminal.looks()[0];
    expectScreen(grid, c.screen);
    // Column 4 falls inside the word «Набор» at both sizes: it takes columns 3 to 7 on the large
    // screen and 1 to 5 on the small one.
    EXPECT_TRUE(grid.at(1, 4).style.bold) << "the column headings";
    // Row 0 is the search line and row 1 the headings, so the second record is in row 3. Its
    // highlight runs over the full width, the gaps between columns included.
    EXPECT_TRUE(reversed(grid, 3, 0, c.size.columns, true)) << "the record selected";
    EXPECT_TRUE(reversed(grid, 2, 0, c.size.columns, false));
    EXPECT_TRUE(reversed(grid, 4, 0, c.size.columns, false));
    // The field is underlined even while it is empty, which is how the person sees where it is.
    EXPECT_TRUE(grid.at(0, c.searchColumn).style.underline) << "the search line";
    EXPECT_TRUE(grid.cursorVisible());
    EXPECT_EQ(grid.cursorRow(), 0);
    // Down moved the highlight in the list, yet the cursor is still in the search line, ready for
    // typing.
    EXPECT_EQ(grid.cursorColumn(), c.searchColumn);
  }
}

// A record can be found by a word that only resembles one of its own. For «мышь делает» both
// fields count: «делает» stands in a question as typed, while «мышь» is merely like «мышей» in the
// answer, and one such word is enough for the mark. «кот» stands in the record itself, so that row
// has no mark.
TEST_F(ScreenTest, TheEditorsRowsFoundByLikenessAreMarked) {
  const struct {
    const char32_t* query;
    std::vector<std::string> rows;  // rows 0 to 5 of the screen
  } cases[] = {
      {U"жирафа",
       {
           "Править базу  Найти: жирафа                                              2 из 4",
           "   Набор Ответ                          Вопросы",
           "  1 из 2 (похоже) Жёлтый и длинный.     жираф / какой жираф",
           "  2 из 2 (похоже) Пятнистый.            жираф / какой жираф",
           "",
           "",
       }},
      {U"мышь делает",
       {
           "Править базу  Найти: мышь делает                                         1 из 4",
           "   Набор Ответ                          Вопросы",
           "         (похоже) Кот ловит мышей.      кот / что делает кот",
           "",
           "",
           "",
       }},
      {U"кот",
       {
           "Править базу  Найти: кот                                                 1 из 4",
           "   Набор Ответ                          Вопросы",
           "         Кот ловит мышей.               кот / что делает кот",
           "",
           "",
           "",
       }},
  };
  for (const auto& c : cases) {
    // The first row holds the query, which tells the cases apart in a failure.
    SCOPED_TRACE(c.rows[0]);
    ScriptedTerminal terminal(kLarge.rows, kLarge.columns);
    terminal.press(functionKey(4));
    // No key is needed to reach the search line: typing goes there as soon as the list is open.
    terminal.type(c.query);
    terminal.look();
    run(&terminal);
    ASSERT_EQ(terminal.looks().size(), 1u);
    const CellGrid& grid = terminal.looks()[0];
    // Rows 2 to 5 held all four records before the search, so the blank rows expected here prove
    // that those not found are gone. expectScreen would demand every row of the screen, so the
    // same padding to the full width is done here for the first six.
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      std::string want = c.rows[row];
      std::size_t width = 0;
      for (unsigned char ch : want) width += (ch & 0xC0) != 0x80 ? 1 : 0;
      want.append(static_cast<std::size_t>(kLarge.columns) - width, ' ');
      EXPECT_EQ(grid.rowText(static_cast<int>(row)), want) << "row " << row;
    }
  }
}

// Enter on the selected record opens its form with the focus in the answer. Unlike the texts of
// the list, the toggle's label is cut at the screen's edge without a …: on 40 columns it ends
// after «_P».
TEST_F(ScreenTest, TheEditorsFormOfTheRecordSelected) {
  const struct {
    Size size;
    std::vector<std::string> screen;
  } cases[] = {
      {kLarge,
       {
           "Править базу",
           "Ответ:",
           "  Пятнистый.",
           "Вопросы (по одному в строке):",
           "  жираф",
           "  какой жираф",
           "",
           "[ ] Это команда бота (_TIME_, _EXIT_, _PYT_, _ZAPYSK_)",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "F2 Сохранить  Esc Закрыть  Tab Поле  Enter Новый вопрос  F8 Удалить",
       }},
      {kSmall,
       {
           "Править базу",
           "Ответ:",
           "  Пятнистый.",
           "Вопросы (по одному в строке):",
           "  жираф",
           "  какой жираф",
           "",
           "[ ] Это команда бота (_TIME_, _EXIT_, _P",
           "",
           "F2 Сохранить  Esc Закрыть  Tab Поле",
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size.columns);
    ScriptedTerminal terminal(c.size.rows, c.size.columns);
    terminal.press(functionKey(4));
    terminal.press(kKeyDown);
    terminal.pressCharacter(U'\r');
    terminal.look();
    // Three Tabs lead from the answer through the two questions to the toggle. A record with more
    // questions would need more of them.
    terminal.pressCharacter(kTab);
    terminal.pressCharacter(kTab);
    terminal.pressCharacter(kTab);
    terminal.look();
    run(&terminal);
    ASSERT_EQ(terminal.looks().size(), 2u);
    const CellGrid& grid = terminal.looks()[0];
    expectScreen(grid, c.screen);
    EXPECT_TRUE(grid.at(0, 0).style.bold) << "the title";
    // The fields underlined to their width, the labels not; the cursor at
    // the end of the answer.
    for (const int row : {2, 4, 5}) {
      // Rows 2, 4 and 5 are the answer and the two questions. A field runs from column 2 to the
      // third column from the right: 76 cells on 80 columns, 36 on 40.
      EXPECT_TRUE(grid.at(row, 2).style.underline) << row;
      EXPECT_TRUE(grid.at(row, c.size.columns - 3).style.underline) << row;
      EXPECT_FALSE(grid.at(row, c.size.columns - 2).style.underline) << row;
    }
    EXPECT_FALSE(grid.at(1, 0).style.underline);
    EXPECT_TRUE(grid.cursorVisible());
    EXPECT_EQ(grid.cursorRow(), 2);
    // The field starts at column 2 and «Пятнистый.» is ten characters long, so its end is at 2 +
    // 10.
    EXPECT_EQ(grid.cursorColumn(), 12);
    // Columns 0 to 3 are «[ ]» and the blank after it, the part that lights up when the toggle has
    // the focus.
    EXPECT_TRUE(reversed(grid, 7, 0, 4, false));
    // Tab by Tab to the toggle: lit, with no cursor.
    const CellGrid& toggle = terminal.looks()[1];
    EXPECT_TRUE(reversed(toggle, 7, 0, 4, true));
    EXPECT_FALSE(toggle.cursorVisible());
  }
}

// The grid moves its cursor as a terminal does when text is written, so
// that a screen without a cursor of its own leaves it where the terminal
// would.
TEST(CellGrid, WritingCutsAtTheEdgeAndMovesTheCursorAsATerminalDoes) {
  // Three rows of five columns, so a text of three characters is enough to reach an edge.
  CellGrid grid(3, 5);
  // Only columns 3 and 4 are left for three characters, so the last one is lost and does not run
  // on into the next row. The 10 is a limit on the width written, here wider than the grid allows.
  grid.put(0, 3, L"абв", 10, {});
  EXPECT_EQ(grid.rowText(0), "   аб");
  EXPECT_EQ(grid.cursorRow(), 1) << "past the last column: the next row";
  EXPECT_EQ(grid.cursorColumn(), 0);
  // The text ends exactly in the bottom right cell, and there is no further row for the cursor to
  // go to.
  grid.put(2, 2, L"где", 10, {});
  EXPECT_EQ(grid.rowText(2), "  где");
  EXPECT_EQ(grid.cursorRow(), 2) << "at the last cell the cursor stays";
  EXPECT_EQ(grid.cursorColumn(), 4);
  grid.put(1, 1, L"", 10, {});
  EXPECT_EQ(grid.cursorRow(), 1) << "nothing written, but the cursor moved";
  EXPECT_EQ(grid.cursorColumn(), 1);
  // This call and the next start outside the grid, one left of column 0 and one below the last
  // row, 2. The check of row 1 further down finds nothing there but the text of the third call.
  grid.put(1, -1, L"x", 10, {});
  grid.put(5, 0, L"x", 10, {});
  // Here the limit of 2 cuts the text before the grid's edge does. The third cell reads as a blank
  // in rowText, yet its drawn is false, since nothing was put there.
  grid.put(1, 0, L"xyz", 2, CellStyle{1}.withReverse());
  EXPECT_EQ(grid.rowText(1), "xy   ");
  EXPECT_EQ(grid.at(1, 1).style, CellStyle{1}.withReverse());
  EXPECT_FALSE(grid.at(1, 2).drawn);
  // A line leaves the cursor at its start.
  grid.horizontalLine(0, 0, kFrameHorizontal, 9, {});
  // Nine cells were asked for and five exist: a line is cut at the edge as text is, and it
  // replaces what the row held.
  EXPECT_EQ(grid.rowText(0), "─────");
  EXPECT_EQ(grid.cursorRow(), 0);
  EXPECT_EQ(grid.cursorColumn(), 0);
  // Clearing takes back the drawn flag as well as the characters.
  grid.clear();
  EXPECT_EQ(grid.rowText(0), "     ");
  EXPECT_FALSE(grid.at(0, 0).drawn);
}

// The questions the editor asks, each in a box over the view, with only its
// answers in the hint row and no cursor: removing a record, and leaving a
// form with typing not saved.
TEST_F(ScreenTest, TheEditorsQuestionBoxes) {
  // The box ends two rows above the hint row and grows upward with its text: one line makes three
  // rows, two make four. It leaves the first and last columns free, so on the small screen single
  // characters of the rows behind it still show at both sides.
  const struct {
    Size size;
    std::vector<std::string> removal;
    std::vector<std::string> unsaved;
  } cases[] = {
      {kLarge,
       {
           "Править базу  Найти:                                                     4 из 4",
           "   Набор Ответ                          Вопросы",
           "  1 из 2 Жёлтый и длинный.              жираф / какой жираф",
           "  2 из 2 Пятнистый.                     жираф / какой жираф",
           "         Привет!                        привет",
           "         Кот ловит мышей.               кот / что делает кот",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           " ┌────────────────────────────────────────────────────────────────────────────┐",
           " │ Удалить запись «Пятнистый.»? Отменить удаление можно правкой «Отменить     │",
           " │ правку».                                                                   │",
           " └────────────────────────────────────────────────────────────────────────────┘",
           "",
           "Enter Удалить  Esc Не удалять",
       },
       {
           "Править базу",
           "Ответ:",
           "  Пятнистый.x",
           "Вопросы (по одному в строке):",
           "  жираф",
           "  какой жираф",
           "",
           "[ ] Это команда бота (_TIME_, _EXIT_, _PYT_, _ZAPYSK_)",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           " ┌────────────────────────────────────────────────────────────────────────────┐",
           " │ Правка этой записи не сохранена. Сохранить её?                             │",
           " └────────────────────────────────────────────────────────────────────────────┘",
           "",
           "Enter/д Да  н Нет  Esc Отмена",
       }},
      {kSmall,
       {
           "Найти:                           4 из 4",
           " Набор Ответ         Вопросы",
           "1 из 2 Жёлтый и дли… жираф / какой жираф",
           "2┌────────────────────────────────────┐ф",
           " │ Удалить запись «Пятнистый.»?       │",
           " │ Отменить удаление можно правкой    │…",
           " │ «Отменить правку».                 │",
           " └────────────────────────────────────┘",
           "",
           "Enter Удалить  Esc Не удалять",
       },
       {
           "Править базу",
           "Ответ:",
           "  Пятнистый.x",
           "Вопросы (по одному в строке):",
           " ┌────────────────────────────────────┐",
           " │ Правка этой записи не сохранена.   │",
           " │ Сохранить её?                      │",
           "[└────────────────────────────────────┘P",
           "",
           "Enter/д Да  н Нет  Esc Отмена",
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size.columns);
    ScriptedTerminal terminal(c.size.rows, c.size.columns);
    terminal.press(functionKey(4));
    terminal.press(kKeyDown);
    // F8 asks about the selected record instead of removing it at once; the look then catches the
    // question while it waits for its key.
    terminal.press(functionKey(8));
    terminal.look();
    // No removal; the form, typing in its answer, and Esc.
    terminal.pressCharacter(U'n');
    // Enter opens the form here only because the key before it has closed the question; in the
    // removal box it would have meant «Удалить».
    terminal.pressCharacter(U'\r');
    // Typed at the end of the answer, where the form puts its cursor, which gives «Пятнистый.x».
    // With the form changed, the Escape that follows raises a question instead of closing it.
    terminal.pressCharacter(U'x');
    terminal.pressCharacter(kEscape);
    terminal.look();
    // The typing dropped.
    terminal.pressCharacter(U'n');
    // The last key queued, a Latin n, answers No as the «н» of the hint row does. It is needed
    // because Escape in this box means «Отмена», so the added Escapes could not get past a form
    // with typing in it.
    run(&terminal);
    ASSERT_EQ(terminal.looks().size(), 2u);
    // Look 0 is the removal question over the list, look 1 the question about unsaved typing over
    // the form.
    for (std::size_t i = 0; i < 2; ++i) {
      const CellGrid& grid = terminal.looks()[i];
      expectScreen(grid, i == 0 ? c.removal : c.unsaved);
      EXPECT_FALSE(grid.cursorVisible());
      // The first answer's keys lit: "Enter", "Enter/д".
      const int keys = i == 0 ? 5 : 7;
      EXPECT_TRUE(reversed(grid, c.size.rows - 1, 0, keys, true));
      // The cell right after the key's name, column 5 or 7, is the blank before the answer's text,
      // where the highlight must already have ended.
      EXPECT_TRUE(reversed(grid, c.size.rows - 1, keys, keys + 1, false));
    }
    // Read for each size and after onDestroy, so a write made while the program closes would show
    // too. The base has to be byte for byte what run wrote at its start.
    EXPECT_EQ(readFile("Baza.bzk"), cp(kBase)) << "nothing removed or saved";
  }
}

}  // namespace
}  // namespace zorvan::tui
