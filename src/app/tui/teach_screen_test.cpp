// «Чему научить?» drawn into the grid at the sizes people use and at the
// smallest that takes the layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/teach_view.h"
#include "app/tui/cell_grid.h"
#include "app/tui/line_editor.h"
#include "app/tui/screen.h"
#include "core/controls.h"
#include "testing/program_folder_fixture.h"

namespace zorvan::tui {
namespace {

using zorvan::testing::cp;

// Three rows to draw: one proposal from the file and two phrases from the dialogue, one of them
// repeated after a restart.
class TeachScreenTest : public zorvan::testing::ProgramFolderTest {
 protected:
  // The order sets the counts the tests expect. Both phrases are said before restart() and the sky
  // one again after it, so it shows 2 раза, в этот раз, while the other stays at 1 раз, в прошлый
  // раз.
  void SetUp() override {
    writeFile("Baza.bzk", cp("!Привет!#Привет\r\n!Люблю.#Ты любишь"));
    writeFile("Predlozheniya.txt", cp("Мурр.#Ты любишь кошек.\r\n"));
    start();
    for (const char* phrase :
         {"Сколько у тебя пальцев на левой руке и на правой", "Какого цвета небо"}) {
      say(phrase);
      say("");
    }
    restart();
    say("Какого цвета небо");
    say("");
  }

  // Draws once and returns the rows without trailing blanks, so expectations need no padding to
  // the full width. It also overwrites cursor.
  std::vector<std::string> drawn(TeachView& teach, LineEditor& answer, int rows, int columns,
                                 std::string_view confirm = {}) {
    CellGrid grid(rows, columns);
    TeachScreenView view;
    view.teach = &teach;
    view.answer = &answer;
    view.confirm = confirm;
    drawTeachScreen(grid, view);
    std::vector<std::string> lines;
    for (int row = 0; row < rows; ++row) {
      std::string line = grid.rowText(row);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
    }
    // Row -1 stands for a hidden cursor.
    cursor = {grid.cursorVisible() ? grid.cursorRow() : -1, grid.cursorColumn()};
    return lines;
  }
  // Row and column after the latest drawn() call; check it before drawing again.
  std::pair<int, int> cursor;
};

// The proposal first, then the phrases newest first: its answer fills the
// answer line, where the cursor stands; its keys lead the hints.
TEST_F(TeachScreenTest, RowsAnswerLineAndKeysAt80By24) {
  TeachView teach(&state);
  LineEditor answer(kMaxPhraseBytes);
  answer.setText(teach.typed());
  // Rows not filled in below stay empty strings, so the comparison also proves that nothing else
  // is drawn there.
  std::vector<std::string> expected(24);
  expected[0] = "Чему научить?                                                            1 из 3";
  expected[1] = "    Фраза                               Сколько раз / Когда";
  expected[2] = "[ ] Ты любишь кошек. — Мурр.            предложено";
  expected[3] = "[ ] Какого цвета небо.                  2 раза, в этот раз";
  expected[4] = "[ ] Сколько у тебя пальцев на левой ру… 1 раз, в прошлый раз";
  expected[21] = "Ответ: Мурр.";
  expected[23] = "Enter Принять  F8 Отклонить  F4 В редактор  Пробел Отметить  Esc Закрыть";
  EXPECT_EQ(drawn(teach, answer, 24, 80), expected);
  // The cursor counts cells, not bytes: 7 for the label with its blank and 5 for the proposal's
  // answer make column 12.
  EXPECT_EQ(cursor, (std::pair<int, int>{21, 12}));

  // A phrase selected: its own keys.
  teach.move(1);
  // No controller runs here, so the test copies the view's text into the line itself, as
  // answerFromView would.
  answer.setText(teach.typed());
  const std::vector<std::string> lines = drawn(teach, answer, 24, 80);
  EXPECT_EQ(lines[21], "Ответ:");
  EXPECT_EQ(lines[23], "Enter Научить  Пробел Отметить  F4 В редактор  F8 Убрать  Esc Закрыть");
  // One past the six visible characters, because drawn() stripped the blank after the colon.
  EXPECT_EQ(cursor, (std::pair<int, int>{21, 7}));
}

TEST_F(TeachScreenTest, MarkedRowsAndTheQuestionBeforeLeavingAt40By10) {
  TeachView teach(&state);
  LineEditor answer(kMaxPhraseBytes);
  // Rows count from 0 here and from 1 on the screen: index 1 is shown as 2 из 3. The 2 before it
  // in the title counts the marks.
  teach.move(1);
  teach.toggleMark(1);
  teach.toggleMark(2);
  answer.setText(cp("не знаю"));
  EXPECT_EQ(drawn(teach, answer, 10, 40), (std::vector<std::string>{
                                              "Чему научить?        отмечено 2, 2 из 3",
                                              "    Фраза               Сколько раз / К",
                                              "[ ] Ты любишь кошек. —… предложено",
                                              "[x] Какого цвета небо.  2 раза, в этот…",
                                              "[x] Сколько у тебя пал… 1 раз, в прошл…",
                                              "",
                                              "",
                                              "Ответ: не знаю",
                                              "",
                                              "Enter Научить  Пробел Отметить",
                                          }));
  // Again 7 cells for the label, then 7 for the typed answer, blank included: column 14.
  EXPECT_EQ(cursor, (std::pair<int, int>{7, 14}));
  const std::vector<std::string> asking =
      drawn(teach, answer, 10, 40, cp("Ответ не записан. Записать его?"));
  // The question's box covers the list area, and the hints change to the keys that answer it.
  EXPECT_EQ(asking[6], " │ Ответ не записан. Записать его?    │");
  EXPECT_EQ(asking[9], "Enter/д Да  н Нет  Esc Отмена");
  EXPECT_EQ(cursor.first, -1) << "no cursor while the question waits";
}

// The status of the last action, or what the list lacks, in the message
// row; a list longer than the screen scrolls to keep the selection in view.
TEST_F(TeachScreenTest, MessagesAndScrolling) {
  {
    // Index 2 is the phrase about fingers. Teaching it removes its row, so the three rows become
    // two and the selection falls back to the last one, 2 из 2.
    TeachView teach(&state);
    LineEditor answer(kMaxPhraseBytes);
    teach.move(2);
    answer.setText(cp("пять"));
    // teach() takes no argument and works on the text held by the view, so the line has to be
    // handed over first.
    teach.setTyped(answer.text());
    teach.teach();
    answer.setText(teach.typed());
    const std::vector<std::string> lines = drawn(teach, answer, 10, 40);
    // The answer line is at row 6, not 7 as in the test above, since the wrapped message needs
    // rows 7 and 8. Row 4 is empty because only two rows are left to list.
    EXPECT_EQ(lines[0], "Чему научить?                    2 из 2");
    // The message takes two rows from the list.
    EXPECT_EQ(lines[6], "Ответ:");
    EXPECT_EQ(lines[7], "Записано в базу: Пять.#Сколько у тебя");
    EXPECT_EQ(lines[8], "пальцев на левой руке и на правой.");
    EXPECT_EQ(lines[4], "");
  }
  // Each of the three rows goes its own way: the proposal with the emptied file, the sky phrase by
  // being listed as put aside, and the fingers phrase because the block above taught it. The
  // listed phrase matches although it is in lower case.
  writeFile("Predlozheniya.txt", "");
  writeFile("Ubrano.txt", cp("какого цвета небо\r\n"));
  // A new view, built after the files have changed, so that it starts from their new contents.
  TeachView empty(&state);
  LineEditor answer(kMaxPhraseBytes);
  EXPECT_EQ(drawn(empty, answer, 24, 80)[22],
            "Учить нечему: всё, чего бот не понял, уже разобрано.");
  // An empty list shows the title alone, without a position such as 1 из 3.
  EXPECT_EQ(drawn(empty, answer, 24, 80)[0], "Чему научить?");
}

}  // namespace
}  // namespace zorvan::tui
