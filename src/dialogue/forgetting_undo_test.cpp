// A forgetting from the menu joins the knowledge editor's undo list: the
// editor's «Отменить правку» brings the record back, in every opening.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/menu.h"
#include "edit/knowledge_editor.h"
#include "testing/program_folder_fixture.h"
#include "text/file_lock.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::ProgramFolderTest;

// Unsorted, with a marker other than "!" and a final line break, as a text
// editor may leave a base: a forgetting rewrites and sorts it, and taking
// the forgetting back must bring back every byte.
const std::string kBase = cp("!Хорошо.#Как дела?\r\n?Десять.#Сколько времени?\r\n");

class ForgettingUndoTest : public ProgramFolderTest {
 protected:
  void teachHello() {  // "Здравствуй.#Привет."
    say("привет");
    say("здравствуй");
  }
  void forget() { command(kCommandForget); }
  edit::EditResult undoInEditor() {
    edit::KnowledgeEditor editor(&state, &dialog->editHistory());
    editor.open();
    return editor.undo();
  }
};

TEST_F(ForgettingUndoTest, UndoRestoresTheFileAndTheAnswer) {
  writeFile("Baza.bzk", kBase);
  start();
  teachHello();
  const std::string taught = readFile("Baza.bzk");
  ASSERT_EQ(taught, kBase + cp("\r\n!Здравствуй.#Привет."));
  forget();
  ASSERT_NE(readFile("Baza.bzk"), taught);

  {
    edit::KnowledgeEditor editor(&state, &dialog->editHistory());
    editor.open();
    ASSERT_TRUE(editor.canUndo());
    EXPECT_EQ(testing::utf8(editor.newestChangeText()), "забывание записи «Здравствуй.»");
    const edit::EditResult undone = editor.undo();
    EXPECT_TRUE(undone.saved) << testing::utf8(undone.message);
    EXPECT_EQ(testing::utf8(undone.message), "Отменено: забывание записи «Здравствуй.».");
    EXPECT_FALSE(editor.canUndo());
  }
  EXPECT_EQ(readFile("Baza.bzk"), taught);
  say("привет");
  EXPECT_NE(lastPaneLine().find("Здравствуй."), std::string::npos) << lastPaneLine();

  // The file is again as the teaching left it, so the record can be
  // forgotten once more.
  forget();
  EXPECT_EQ(lastPaneLine(), " Гомбрик:  Уже забыл...");
  EXPECT_EQ(readFile("Baza.bzk").find(cp("Здравствуй")), std::string::npos);
  EXPECT_TRUE(undoInEditor().saved);
  EXPECT_EQ(readFile("Baza.bzk"), taught);
}

TEST_F(ForgettingUndoTest, AnotherCopysChangeIsKeptAndTheRecordReturnsToItsRow) {
  writeFile("Baza.bzk", kBase);
  start();
  teachHello();
  forget();
  // Another copy of the program teaches meanwhile: the file is no longer as
  // the forgetting left it, so only the record comes back, where it stood,
  // and the other copy's record stays.
  const std::string sorted = readFile("Baza.bzk");
  writeFile("Baza.bzk", sorted + cp("\r\n!Мяу.#Кошка."));
  const edit::EditResult undone = undoInEditor();
  EXPECT_TRUE(undone.saved) << testing::utf8(undone.message);
  EXPECT_EQ(testing::utf8(undone.message), "Отменено: забывание записи «Здравствуй.».");
  EXPECT_EQ(readFile("Baza.bzk"), sorted + cp("\r\n!Здравствуй.#Привет.\r\n!Мяу.#Кошка."));
}

TEST_F(ForgettingUndoTest, ABusyBaseKeepsTheForgettingOnTheList) {
  faults.useMovingClock();  // the lock wait runs out at once
  writeFile("Baza.bzk", kBase);
  start();
  teachHello();
  const std::string taught = readFile("Baza.bzk");
  forget();
  const std::string forgotten = readFile("Baza.bzk");
  edit::KnowledgeEditor editor(&state, &dialog->editHistory());
  editor.open();
  {
    const FileLock otherCopy = lockDataFile(path("Baza.bzk"));
    const edit::EditResult refused = editor.undo();
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(
        testing::utf8(refused.message)
            .rfind("Не удалось отменить забывание записи «Здравствуй.»: Базу сейчас держит", 0),
        0u)
        << testing::utf8(refused.message);
    EXPECT_EQ(readFile("Baza.bzk"), forgotten);
  }
  ASSERT_TRUE(editor.canUndo());
  EXPECT_TRUE(editor.undo().saved);
  EXPECT_EQ(readFile("Baza.bzk"), taught);
}

TEST_F(ForgettingUndoTest, NothingJoinsTheListWhenNothingLeftTheFile) {
  writeFile("Baza.bzk", kBase);
  start();
  forget();  // nothing taught
  teachHello();
  command(kCommandReorder);
  forget();  // reordered since
  EXPECT_TRUE(dialog->editHistory().empty());
}

}  // namespace
}  // namespace zorvan
