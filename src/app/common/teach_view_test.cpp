/*
 * Drives TeachView on a small program folder and checks both what a person sees and what reaches
 * the files. The fixture seeds one record and one proposal, then leaves three phrases unanswered,
 * so a new view shows four rows. The tests select, mark and type, run an action, and compare the
 * status, the remaining rows and the file contents.
 */
#include "app/common/teach_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

class TeachViewTest : public testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    writeFile("Baza.bzk", cp("!Привет!#Привет"));
    writeFile("Predlozheniya.txt", cp("Мурр.#Ты любишь кошек.\r\n"));
    start();
    // The empty phrase after each question declines to teach it; otherwise the next question would
    // be taken as the answer and written to the base.
    for (const char* phrase : {"Сколько у тебя пальцев", "Какого цвета небо", "Любишь чай"}) {
      say(phrase);
      say("");
    }
  }
  std::vector<std::string> phrases(const TeachView& view) const {
    std::vector<std::string> out;
    for (const edit::TeachRow& row : view.rows()) out.push_back(utf8(row.phrase));
    return out;
  }
};

// Rows: the proposal, then чай, небо, пальцев (newest first).
TEST_F(TeachViewTest, MarkedRowsBecomeOneRecordAndTheSelectionStaysInPlace) {
  TeachView view(&state);
  ASSERT_EQ(phrases(view),
            (std::vector<std::string>{"Ты любишь кошек.", "Любишь чай.", "Какого цвета небо.",
                                      "Сколько у тебя пальцев."}));
  EXPECT_EQ(view.selected(), 0u);
  // Moves stop at the ends: 0 + 5 is held at 3, the last of four rows, and 3 - 2 gives 1.
  view.move(5);
  EXPECT_EQ(view.selected(), 3u);
  view.move(-2);
  EXPECT_EQ(view.selected(), 1u);
  // Without marks the selected row is the target; marks win over it, in
  // the list's order.
  EXPECT_EQ(view.targets(), (std::vector<std::size_t>{1}));
  // Row 2 is toggled twice and so ends unmarked; 3 was marked before 1, yet the targets come out
  // ascending.
  view.toggleMark(3);
  view.toggleMark(2);
  view.toggleMark(2);
  view.toggleMark(1);
  EXPECT_EQ(view.targets(), (std::vector<std::size_t>{1, 3}));
  view.setTyped(cp("не знаю"));
  EXPECT_TRUE(view.leavingAsks());
  const edit::TeachResult result = view.teach();
  EXPECT_TRUE(result.done);
  // The typed answer gets a capital and a full stop, and both marked phrases follow it as
  // questions of one record.
  EXPECT_EQ(utf8(view.status()), "Записано в базу: Не знаю.#Любишь чай.#Сколько у тебя пальцев.");
  EXPECT_EQ(utf8(readFile("Baza.bzk")),
            "!Привет!#Привет\r\n!Не знаю.#Любишь чай.#Сколько у тебя пальцев.");
  EXPECT_EQ(phrases(view), (std::vector<std::string>{"Ты любишь кошек.", "Какого цвета небо."}));
  // Rows 1 and 3 are gone, so index 1 now holds what was row 2.
  EXPECT_EQ(view.selected(), 1u);
  EXPECT_EQ(view.markedCount(), 0u);
  EXPECT_EQ(view.typed(), "");
  EXPECT_FALSE(view.leavingAsks());
}

TEST_F(TeachViewTest, AProposalFillsTheAnswerLineToAcceptOrChange) {
  TeachView view(&state);
  // Filled, not typed: leaving does not ask.
  EXPECT_EQ(utf8(view.typed()), "Мурр.");
  EXPECT_FALSE(view.leavingAsks());
  view.move(1);
  EXPECT_EQ(view.typed(), "");
  view.move(-1);
  EXPECT_EQ(utf8(view.typed()), "Мурр.");
  view.setTyped(cp("мяу"));
  EXPECT_TRUE(view.leavingAsks());
  // What the person typed stays when the selection moves.
  view.move(1);
  view.move(-1);
  EXPECT_EQ(utf8(view.typed()), "мяу");
  const NewRecordFields fields = view.newRecordFields();
  EXPECT_EQ(utf8(fields.answer), "мяу");
  EXPECT_EQ(utf8(fields.questions), "Ты любишь кошек.");
  EXPECT_TRUE(view.teach().done);
  // Teaching on a proposal's row counts as accepting it, even with the answer changed, and takes
  // it out of the proposals file.
  EXPECT_EQ(utf8(view.status()), "Предложение принято и записано в базу: Мяу.#Ты любишь кошек.");
  EXPECT_EQ(utf8(readFile("Baza.bzk")), "!Привет!#Привет\r\n!Мяу.#Ты любишь кошек.");
  EXPECT_EQ(readFile("Predlozheniya.txt"), "");
}

TEST_F(TeachViewTest, ActionsSayWhatTheyDid) {
  const struct {
    const char* name;
    std::size_t select;
    edit::TeachResult (TeachView::*action)();
    bool done;
    const char* status;
    std::size_t rowsLeft;
  } cases[] = {
      {"reject a proposal", 0, &TeachView::reject, true,
       "Предложение отклонено: Мурр.#Ты любишь кошек.", 3},
      {"accept a phrase", 1, &TeachView::accept, false, "Это не предложение.", 4},
      {"teach without an answer", 1, &TeachView::teach, false, "Сначала напишите ответ.", 4},
      {"dismiss a phrase", 2, &TeachView::dismiss, true, "Убрано из списка: Какого цвета небо.", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so both files are reset before each view is built; the row
    // counts assume four rows at the start.
    std::filesystem::remove(folder / "Ubrano.txt");
    writeFile("Predlozheniya.txt", cp("Мурр.#Ты любишь кошек.\r\n"));
    TeachView view(&state);
    view.select(c.select);
    EXPECT_EQ((view.*c.action)().done, c.done);
    EXPECT_EQ(utf8(view.status()), c.status);
    EXPECT_EQ(view.rows().size(), c.rowsLeft);
    // None of the four cases may change the base, the two that succeed included.
    EXPECT_EQ(utf8(readFile("Baza.bzk")), "!Привет!#Привет");
  }
}

}  // namespace
}  // namespace zorvan
