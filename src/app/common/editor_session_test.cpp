#include "app/common/editor_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/menu.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::ProgramFolderTest;
using testing::utf8;

// Four records, two of which ask the same question.
const char* const kBase =
    "!Жёлтый и длинный.#жираф#какой жираф\r\n"
    "!Пятнистый.#жираф#какой жираф\r\n"
    "!Привет!#привет\r\n"
    "!_TIME_#который час";

class EditorSessionTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    writeFile("Baza.bzk", cp(kBase));
    start();
  }
  std::vector<std::string> answersShown(const EditorSession& session) {
    std::vector<std::string> answers;
    for (std::size_t row : session.shown()) answers.push_back(utf8(session.answerCell(row)));
    return answers;
  }
};

TEST(EditorFields, QuestionsAreOneALineAndBlankLinesAreLeftOut) {
  struct Case {
    const char* questions;
    std::vector<std::string> variants;
  } cases[] = {
      {"", {}},
      {"жираф", {"жираф"}},
      {"жираф\nкакой жираф", {"жираф", "какой жираф"}},
      {"жираф\r\nкакой жираф\r\n", {"жираф", "какой жираф"}},
      {"жираф\rкот", {"жираф", "кот"}},
      {"\n  \nжираф\n\n", {"жираф"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.questions);
    EXPECT_EQ(EditorSession::draftOfFields("ответ", c.questions).variants, c.variants);
  }
}

TEST_F(EditorSessionTest, ShowsRowsCellsAndTheRandomSets) {
  EditorSession session(&state);
  ASSERT_EQ(session.recordCount(), 4u);
  EXPECT_EQ(utf8(session.countText()), "4 из 4");
  EXPECT_EQ(utf8(session.questionsCell(0)), "жираф / какой жираф");
  EXPECT_EQ(utf8(session.questionsField(0)), "жираф\nкакой жираф");
  EXPECT_EQ(utf8(session.setCell(0)), "1 из 2");
  EXPECT_EQ(utf8(session.setCell(1)), "2 из 2");
  EXPECT_EQ(session.setCell(2), "");
  EXPECT_TRUE(session.directiveField(3));
  EXPECT_FALSE(session.directiveField(2));

  session.setQuery(cp("Жираф?"));
  EXPECT_EQ(answersShown(session), (std::vector<std::string>{"Жёлтый и длинный.", "Пятнистый."}));
  EXPECT_EQ(utf8(session.countText()), "2 из 4");
  session.setQuery(cp("ятнист"));
  EXPECT_EQ(answersShown(session), (std::vector<std::string>{"Пятнистый."}));
}

TEST_F(EditorSessionTest, ChangesKeepTheSelectionOnTheirRecordAndTheBotFollows) {
  EditorSession session(&state);
  session.setQuery(cp("жираф"));

  // An edit the search no longer finds stays in view, selected.
  session.openForm(1);
  const FormResult saved =
      session.saveForm(cp("Пятнистый, как леопард."), cp("зебра\r\nкакая зебра"), false);
  ASSERT_TRUE(saved.saved) << utf8(saved.message);
  EXPECT_EQ(utf8(saved.message), "Сохранено в базе.");
  EXPECT_EQ(session.formRow(), 1u);
  EXPECT_EQ(session.selected(), 1u);
  EXPECT_NE(session.selectedShownIndex(), EditorSession::npos);
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Жёлтый и длинный.#жираф#какой жираф\r\n"
                                     "!Пятнистый, как леопард.#зебра#какая зебра\r\n"
                                     "!Привет!#привет\r\n"
                                     "!_TIME_#который час"));
  say("какая зебра");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Пятнистый, как леопард.");

  // A removal selects the row that took its place among those shown.
  session.setQuery({});
  auto result = session.remove(0);
  ASSERT_TRUE(result.saved);
  EXPECT_EQ(utf8(session.answerCell(session.selected())), "Пятнистый, как леопард.");

  // An addition goes to the end and is selected.
  result = session.add(cp("Мяу."), cp("кот\nкошка"), false);
  ASSERT_TRUE(result.saved);
  EXPECT_EQ(session.selected(), session.recordCount() - 1);
  EXPECT_EQ(utf8(session.answerCell(session.selected())), "Мяу.");

  // Undo, newest first, then nothing left to take back.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.undo().saved);
  EXPECT_EQ(readFile("Baza.bzk"), cp(kBase));
  const auto nothing = session.undo();
  EXPECT_FALSE(nothing.saved);
  EXPECT_EQ(utf8(nothing.message), "Отменять нечего: в этот раз базу не правили.");
}

TEST_F(EditorSessionTest, TellsWhenTheFormHoldsWhatSavingWouldChange) {
  EditorSession session(&state);
  struct Case {
    std::size_t row;
    const char* answer;
    const char* questions;
    bool directive;
    bool differs;
  } cases[] = {
      {0, "Жёлтый и длинный.", "жираф\nкакой жираф", false, false},
      {0, "Жёлтый и длинный.", "жираф\r\n\r\nкакой жираф\n", false, false},
      {0, "Жёлтый и длинный!", "жираф\nкакой жираф", false, true},
      {0, "Жёлтый и длинный.", "жираф", false, true},
      {0, "Жёлтый и длинный.", "жираф\nкакой жираф", true, true},
      {3, "_TIME_", "который час", true, false},
      {EditorSession::npos, "", "", false, false},
      {EditorSession::npos, "", "\n \n", false, false},
      {EditorSession::npos, "", "кот", false, true},
      {EditorSession::npos, "Мяу.", "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " | " + c.questions);
    session.openForm(c.row);
    EXPECT_EQ(session.formDiffers(cp(c.answer), cp(c.questions), c.directive), c.differs);
  }
}

TEST_F(EditorSessionTest, ARefusalWritesNothingAndSaysWhy) {
  EditorSession session(&state);
  session.openForm(2);
  const FormResult result = session.saveForm(cp("При#вет"), cp("привет"), false);
  EXPECT_FALSE(result.saved);
  EXPECT_FALSE(result.message.empty());
  EXPECT_EQ(result.conflict, edit::Conflict::none);
  // Nothing selected (an empty search result): the form is empty, and
  // removing it does nothing.
  EXPECT_EQ(session.answerField(EditorSession::npos), "");
  EXPECT_FALSE(session.remove(EditorSession::npos).saved);
  EXPECT_EQ(readFile("Baza.bzk"), cp(kBase));
}

TEST_F(EditorSessionTest, WhyNamesTheRecordsTheEditorCanOpen) {
  say("какой жираф");
  const WhyView view = whyView(&state);
  ASSERT_FALSE(view.lines.empty());
  ASSERT_EQ(view.records.size(), 2u);  // the answer's record and the rest of its set
  EditorSession session(&state);
  session.setQuery(cp("привет"));
  ASSERT_TRUE(session.selectRecord(view.records[1].record));
  EXPECT_EQ(session.query(), "");
  EXPECT_LT(session.selected(), 2u);

  say("абракадабра");
  for (const auto& record : whyView(&state).records) {
    EXPECT_TRUE(session.selectRecord(record.record)) << utf8(record.label);
  }
}

TEST(EditorMenu, TheEditorAndWhyAreTheLastItemsOfTheEditorMenuWithTheirKeys) {
  const MenuItem& editor = menuBar().back();
  ASSERT_EQ(editor.items.size(), 3u);
  EXPECT_EQ(editor.items[0].command, kCommandForget);
  EXPECT_EQ(utf8(editor.items[1].text), "Править базу...");
  EXPECT_EQ(editor.items[1].command, kCommandEditBase);
  EXPECT_EQ(menuShortcut(editor.items[1].command), "F4");
  EXPECT_EQ(utf8(editor.items[2].text), "Почему такой ответ?");
  EXPECT_EQ(editor.items[2].command, kCommandWhy);
  EXPECT_EQ(menuShortcut(editor.items[2].command), "F3");
}

}  // namespace
}  // namespace zorvan
