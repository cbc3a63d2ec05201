/*
 * Checks the editor's session without a window: what its rows and cells show, how a search picks
 * rows and moves the selection, and what saving, removing and undoing leave on disk. The tests
 * with a fixture write a small base, start the program and open a session on the shared state, so
 * an edit can be followed into the file and into the bot's next answer. The rules for leaving a
 * form with unsaved typing are tested apart from any base, with plain callbacks in place of the
 * question, the save and the drop. The last test walks the menu tree.
 */
#include "app/common/editor_session.h"

#include <gtest/gtest.h>

#include <optional>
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

// Row numbers in the tests follow kBase from 0: rows 0 and 1 share both questions and so form a
// random set, row 2 is the greeting, and row 3 is the directive _TIME_.
class EditorSessionTest : public ProgramFolderTest {
 protected:
  // The file has to be there before start(). A test that needs another base writes over it and
  // then makes its own session.
  void SetUp() override {
    writeFile("Baza.bzk", cp(kBase));
    start();
  }
  // Uses answerCell, which has no likeness mark, so the result tells which rows are shown but not
  // how they were found.
  std::vector<std::string> answersShown(const EditorSession& session) {
    std::vector<std::string> answers;
    for (std::size_t row : session.shown()) answers.push_back(utf8(session.answerCell(row)));
    return answers;
  }
};

// CR LF, a lone LF and a lone CR each end a line, and a line of spaces counts as blank. For
// example, "\n  \nжираф\n\n" gives the single question "жираф".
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
    // draftOfFields is called on the class, so the splitting is tested with no session and no
    // base.
    EXPECT_EQ(EditorSession::draftOfFields("ответ", c.questions).variants, c.variants);
  }
}

TEST_F(EditorSessionTest, ShowsRowsCellsAndTheRandomSets) {
  EditorSession session(&state);
  ASSERT_EQ(session.recordCount(), 4u);
  EXPECT_EQ(utf8(session.countText()), "4 из 4");
  EXPECT_EQ(utf8(session.questionsCell(0)), "жираф / какой жираф");
  EXPECT_EQ(utf8(session.questionsField(0)), "жираф\nкакой жираф");
  // The cell gives the record's place among those asking the same questions: rows 0 and 1 are "1
  // из 2" and "2 из 2", while row 2 stands alone and has an empty cell.
  EXPECT_EQ(utf8(session.setCell(0)), "1 из 2");
  EXPECT_EQ(utf8(session.setCell(1)), "2 из 2");
  EXPECT_EQ(session.setCell(2), "");
  EXPECT_TRUE(session.directiveField(3));
  EXPECT_FALSE(session.directiveField(2));

  // The capital letter and the question mark do not keep the query from finding "жираф" in rows 0
  // and 1.
  session.setQuery(cp("Жираф?"));
  EXPECT_EQ(answersShown(session), (std::vector<std::string>{"Жёлтый и длинный.", "Пятнистый."}));
  EXPECT_EQ(utf8(session.countText()), "2 из 4");
  // A query may be a piece of a word and may match the answer alone: "ятнист" is found inside
  // "Пятнистый." and in no question.
  session.setQuery(cp("ятнист"));
  EXPECT_EQ(answersShown(session), (std::vector<std::string>{"Пятнистый."}));
}

TEST_F(EditorSessionTest, SearchFindsByLikenessTooAndMarksThoseRows) {
  EditorSession session(&state);
  struct Case {
    const char* query;
    std::vector<std::string> cells;  // the answer cells of the rows shown
  } cases[] = {
      {"", {"Жёлтый и длинный.", "Пятнистый.", "Привет!", "_TIME_"}},
      {"жираф", {"Жёлтый и длинный.", "Пятнистый."}},
      {"ятнист", {"Пятнистый."}},
      // Another form, a typo, a smiley: the second look's likeness.
      {"жирафа", {"(похоже) Жёлтый и длинный.", "(похоже) Пятнистый."}},
      {"прифет", {"(похоже) Привет!"}},
      {"привет:)", {"(похоже) Привет!"}},
      {"каторый час", {"(похоже) _TIME_"}},
      {"Жолтый", {"(похоже) Жёлтый и длинный."}},
      // Every word must be alike, in one record: as the search's own words.
      {"пятнистый жирафа", {"(похоже) Пятнистый."}},
      {"жирафа привет", {}},
      // Too short for a typo, too far for one, another word.
      {"чай", {}},
      {"пирвед", {}},
      {"бегемот", {}},
  };
  // One session serves all the cases, so each query also has to replace the rows and marks left by
  // the one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    session.setQuery(cp(c.query));
    std::vector<std::string> cells;
    // listAnswerCell adds "(похоже) " to rows found by likeness; comparing it checks both which
    // rows are shown and how each was found.
    for (std::size_t row : session.shown()) cells.push_back(utf8(session.listAnswerCell(row)));
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(utf8(session.countText()), std::to_string(c.cells.size()) + " из 4");
    for (std::size_t row : session.shown()) {
      // The mark is the list's: the answer itself stays as the base has it.
      EXPECT_EQ(utf8(session.answerCell(row)).find("похоже"), std::string::npos);
    }
  }

  // A row found by likeness is selected like any other, and a change keeps
  // the likeness search: the changed record is marked while it stays alike.
  session.select(0);
  // Row 0 is selected and "прифет" hides it, so searchFor reports a move and the selection lands
  // on row 2, the only row alike.
  EXPECT_TRUE(session.searchFor(cp("прифет"), false));
  EXPECT_EQ(session.selected(), 2u);
  session.openForm(2);
  // The answer changes but "привет" stays among the questions, so the record is still like
  // "прифет" and keeps its mark after the save.
  ASSERT_TRUE(session.saveForm(cp("Здравствуй!"), cp("привет\nприветик"), false).saved);
  EXPECT_TRUE(session.foundByLikeness(session.selected()));
  EXPECT_EQ(utf8(session.listAnswerCell(session.selected())), "(похоже) Здравствуй!");
}

TEST_F(EditorSessionTest, ChangesKeepTheSelectionOnTheirRecordAndTheBotFollows) {
  EditorSession session(&state);
  session.setQuery(cp("жираф"));

  // An edit the search no longer finds stays in view, selected.
  session.openForm(1);
  // The new questions no longer contain "жираф", the query still in force, so the saved row would
  // drop out of the list if the session did not keep it in view. The CR LF between the questions
  // must end up as two "#" parts in the file.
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
  // The bot is asked without a restart: the saved change has to reach the running dialogue as well
  // as the file.
  say("какая зебра");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Пятнистый, как леопард.");

  // A removal selects the row that took its place among those shown.
  session.setQuery({});
  // Rows shift down on removal: the former row 1 becomes row 0, and the selection is checked by
  // its answer because the number alone would not tell the two apart.
  auto result = session.remove(0);
  ASSERT_TRUE(result.saved);
  EXPECT_EQ(utf8(session.answerCell(session.selected())), "Пятнистый, как леопард.");

  // An addition goes to the end and is selected.
  result = session.add(cp("Мяу."), cp("кот\nкошка"), false);
  ASSERT_TRUE(result.saved);
  // Three records are left after the removal, so the new one gets row 3, the last.
  EXPECT_EQ(session.selected(), session.recordCount() - 1);
  EXPECT_EQ(utf8(session.answerCell(session.selected())), "Мяу.");

  // Undo, newest first, each naming what it took back, then nothing left.
  for (const char* undone :
       {"Отменено: добавление записи «Мяу.».", "Отменено: удаление записи «Жёлтый и длинный.».",
        "Отменено: изменение записи «Пятнистый.»."}) {
    const auto result = session.undo();
    ASSERT_TRUE(result.saved);
    // An undone edit is named by the answer it brings back, so the message says «Пятнистый.» and
    // not «Пятнистый, как леопард.».
    EXPECT_EQ(utf8(result.message), undone);
  }
  // With all three changes undone the file must equal kBase byte for byte, including the order of
  // records: the removed one returns to the top, not the end.
  EXPECT_EQ(readFile("Baza.bzk"), cp(kBase));
  const auto nothing = session.undo();
  EXPECT_FALSE(nothing.saved);
  EXPECT_EQ(utf8(nothing.message), "Отменять нечего: в этот раз базу не правили.");
}

TEST_F(EditorSessionTest, TellsWhenTheFormHoldsWhatSavingWouldChange) {
  EditorSession session(&state);
  // The comparison is by what would be saved, not by the raw text: extra blank lines or CR LF in
  // the questions make no difference, while a changed answer, a missing question or a switched
  // directive flag does. With npos the form is compared with an empty one.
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

TEST_F(EditorSessionTest, AsksBeforeLeavingTypingThatSavingWouldKeep) {
  EditorSession session(&state);
  // An empty optional stands for a field whose text holds a character the base cannot hold. It
  // counts as unsaved typing wherever saving is possible, since it cannot equal what the record
  // has.
  const std::optional<std::string> none;
  const struct {
    const char* what;
    std::size_t row;  // the form's record; npos: the empty form
    bool adding;
    std::optional<std::string> answer;
    std::optional<std::string> questions;
    bool unsaved;
  } cases[] = {
      {"the record as opened", 2, false, cp("Привет!"), cp("привет"), false},
      {"the record changed", 2, false, cp("Привет!!"), cp("привет"), true},
      {"a character the base cannot hold in the answer", 2, false, none, cp("привет"), true},
      {"such a character in the questions", 2, false, cp("Привет!"), none, true},
      {"a new record's form, empty", EditorSession::npos, true, "", "", false},
      {"a new record's form, typed into", EditorSession::npos, true, cp("Мяу."), "", true},
      {"a new record's form, an odd character", EditorSession::npos, true, none, "", true},
      {"no record in the form: nothing to save", EditorSession::npos, false, cp("Мяу."), "", false},
      {"no record, an odd character", EditorSession::npos, false, none, none, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    session.openForm(c.row);
    // The adding flag matters only with no record in the form: the same typed "Мяу." is unsaved
    // when a new record is being made, and nothing to save otherwise.
    EXPECT_EQ(session.formUnsaved(c.answer, c.questions, false, c.adding), c.unsaved);
  }
}

TEST_F(EditorSessionTest, AReadOnlyEditorNeverAsksAboutTyping) {
  // The three bytes in front are the UTF-8 byte order mark; a base that begins with them opens
  // read-only. The file is replaced before the session is made, so that the session meets it on
  // opening.
  writeFile("Baza.bzk", "\xEF\xBB\xBF" + cp(kBase));
  EditorSession session(&state);
  ASSERT_TRUE(session.readOnly());
  session.openForm(0);
  // The answer, the questions and the directive flag all differ from row 0 here, yet nothing is
  // reported: typing that cannot be saved must not hold the person back with a question.
  EXPECT_FALSE(session.formUnsaved(cp("Другой ответ."), cp("жираф"), true, false));
  EXPECT_FALSE(session.formUnsaved(std::nullopt, std::nullopt, false, false));
  session.openForm(EditorSession::npos);
  EXPECT_FALSE(session.formUnsaved(cp("Мяу."), cp("кот"), false, true));
}

// Each expected step reads as save, drop, then where to go. Away and undo differ only for Да:
// leaving goes on once the save succeeds, but undo stops there, as going on would take back the
// very save just made.
TEST(EditorUnsavedTyping, TheAnswerDecidesWhatIsSavedDroppedAndWhereThePersonGoes) {
  using Then = UnsavedStep::Then;
  const struct {
    const char* what;
    FormExit exit;
    Answer answer;
    UnsavedStep step;
  } cases[] = {
      {"away, Да: saved, gone only when saved",
       FormExit::away,
       Answer::yes,
       {true, false, Then::goWhenSaved}},
      {"away, Нет: the typing dropped", FormExit::away, Answer::no, {false, true, Then::go}},
      {"away, Отмена: stays", FormExit::away, Answer::cancel, {false, false, Then::stay}},
      {"undo, Да: saved, and that save is not taken back",
       FormExit::undo,
       Answer::yes,
       {true, false, Then::stay}},
      {"undo, Нет: the typing dropped, then undone",
       FormExit::undo,
       Answer::no,
       {false, true, Then::go}},
      {"undo, Отмена: stays", FormExit::undo, Answer::cancel, {false, false, Then::stay}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(unsavedStep(c.exit, c.answer), c.step);
  }
}

// Runs the whole sequence through callbacks that only record that they were called. If nothing is
// unsaved, none of them may run and leaving goes on, whatever answer the case holds.
TEST(EditorUnsavedTyping, AWindowAsksSavesDropsAndGoesOnAsTheAnswerSays) {
  const struct {
    const char* what;
    bool unsaved;
    FormExit exit;
    Answer answer;
    bool saveSucceeds;
    bool asked, saved, dropped, goesOn;
  } cases[] = {
      {"nothing unsaved: no question", false, FormExit::away, Answer::cancel, true, false, false,
       false, true},
      {"nothing unsaved before undo", false, FormExit::undo, Answer::cancel, true, false, false,
       false, true},
      {"away, Да, saved", true, FormExit::away, Answer::yes, true, true, true, false, true},
      {"away, Да, the save refused: stays", true, FormExit::away, Answer::yes, false, true, true,
       false, false},
      {"away, Нет", true, FormExit::away, Answer::no, true, true, false, true, true},
      {"away, Отмена", true, FormExit::away, Answer::cancel, true, true, false, false, false},
      {"undo, Да, saved: nothing taken back", true, FormExit::undo, Answer::yes, true, true, true,
       false, false},
      {"undo, Да, refused", true, FormExit::undo, Answer::yes, false, true, true, false, false},
      {"undo, Нет: dropped, then taken back", true, FormExit::undo, Answer::no, true, true, false,
       true, true},
      {"undo, Отмена", true, FormExit::undo, Answer::cancel, true, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh flags for each case, so a callback that ran in one case cannot count for the next.
    bool asked = false;
    bool saved = false;
    bool dropped = false;
    // The save's result decides only when leaving with Да: with saveSucceeds false the save is
    // tried but goesOn is false, so the typing is not lost. For undo with Да, goesOn is false
    // either way.
    const bool goesOn = mayLeaveForm(
        c.unsaved, c.exit,
        [&] {
          asked = true;
          return c.answer;
        },
        [&] {
          saved = true;
          return c.saveSucceeds;
        },
        [&] { dropped = true; });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(dropped, c.dropped);
    EXPECT_EQ(goesOn, c.goesOn);
  }
  // Without a way to drop the typing, leaving still goes on.
  EXPECT_TRUE(mayLeaveForm(
      true, FormExit::away, [] { return Answer::no; }, [] { return true; }, {}));
}

// The selection must not stay on a hidden row unless the form is kept on that record. For example,
// "жираф" shows rows 0 and 1: a selected row 1 stays, a selected row 3 moves to 0, and with
// formKept row 3 remains selected though hidden.
TEST_F(EditorSessionTest, ASearchThatHidesTheSelectionMovesItUnlessTheFormKeepsIt) {
  const std::size_t npos = EditorSession::npos;
  const struct {
    const char* what;
    std::size_t selected;
    const char* query;
    bool formKept;
    std::size_t after;
    bool moved;
  } cases[] = {
      {"still shown: stays", 1, "жираф", false, 1, false},
      {"hidden: the first row shown", 3, "жираф", false, 0, true},
      {"hidden, the form kept on it", 3, "жираф", true, 3, false},
      {"hidden, nothing shown: none", 2, "абракадабра", false, npos, true},
      {"hidden, nothing shown, the form kept", 2, "абракадабра", true, 2, false},
      {"none selected: the first row shown", npos, "привет", false, 2, true},
      {"none selected, nothing shown: no change", npos, "абракадабра", false, npos, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session for each case, so no query or selection carries over from the one before.
    EditorSession session(&state);
    session.select(c.selected);
    // The returned value tells whether the selection changed, not whether anything was found:
    // going from row 2 to none is a move, while none staying none is not.
    EXPECT_EQ(session.searchFor(cp(c.query), c.formKept), c.moved);
    EXPECT_EQ(session.query(), cp(c.query));
    EXPECT_EQ(session.selected(), c.after);
  }
}

TEST_F(EditorSessionTest, ARefusalWritesNothingAndSaysWhy) {
  EditorSession session(&state);
  session.openForm(2);
  // "#" separates the answer from the questions in the base, so an answer containing it would be
  // read back as a different record. The refusal carries a message but no conflict, because no
  // other change to the base is involved.
  const FormResult result = session.saveForm(cp("При#вет"), cp("привет"), false);
  EXPECT_FALSE(result.saved);
  EXPECT_FALSE(result.message.empty());
  EXPECT_EQ(result.conflict, edit::Conflict::none);
  // Nothing selected (an empty search result): the form is empty, and
  // removing it does nothing.
  EXPECT_EQ(session.answerField(EditorSession::npos), "");
  EXPECT_FALSE(session.remove(EditorSession::npos).saved);
  // One comparison covers both the refused save and the removal with no row: neither may touch the
  // file.
  EXPECT_EQ(readFile("Baza.bzk"), cp(kBase));
}

TEST_F(EditorSessionTest, WhyNamesTheRecordsTheEditorCanOpen) {
  say("какой жираф");
  // whyView explains the latest answer, so the phrase has to be said first.
  const WhyView view = whyView(&state);
  ASSERT_FALSE(view.lines.empty());
  ASSERT_EQ(view.records.size(), 2u);  // the answer's record and the rest of its set
  EditorSession session(&state);
  // This query shows only row 2 and hides both giraffe records. selectRecord must therefore clear
  // it, or the record it selects would be out of sight.
  session.setQuery(cp("привет"));
  ASSERT_TRUE(session.selectRecord(view.records[1].record));
  EXPECT_EQ(session.query(), "");
  // The set's records are rows 0 and 1, and which of them gave the answer is a random choice, so
  // the test accepts either row.
  EXPECT_LT(session.selected(), 2u);

  say("абракадабра");
  for (const auto& record : whyView(&state).records) {
    EXPECT_TRUE(session.selectRecord(record.record)) << utf8(record.label);
  }
}

// The items of the two menus, where each stands, the key it shows and
// whether it carries a check mark; «Учиться в разговоре» is a submenu of
// three states.
TEST(EditorMenu, TheMenusHoldEachItemWithItsKeyAndMark) {
  struct Case {
    std::vector<std::size_t> path;  // from the bar down
    const char* text;
    int command;
    bool checkable;
    const char* key;
  };
  // A path gives positions from 0, starting at the bar: {0, 6, 1} is the first menu, its seventh
  // item, then the second entry of that submenu. The heading of a submenu has command 0 and no
  // key.
  static const Case kCases[] = {
      {{0, 4}, "Понимать похожие слова", kCommandUnderstandSimilar, true, ""},
      {{0, 5}, "Отвечать только уверенно", kCommandSureAnswersOnly, true, ""},
      {{0, 6}, "Учиться в разговоре", 0, false, ""},
      {{0, 6, 0}, "сразу", kCommandLearnAtOnce, true, ""},
      {{0, 6, 1}, "с проверкой", kCommandLearnWithReview, true, ""},
      {{0, 6, 2}, "нет", kCommandLearnNever, true, ""},
      {{0, 7}, "Время по-русски", kCommandRussianTime, true, ""},
      {{2, 0}, "Отменить (запомнил)", kCommandForget, false, ""},
      {{2, 1}, "Править базу...", kCommandEditBase, false, "F4"},
      {{2, 2}, "Почему такой ответ?", kCommandWhy, false, "F3"},
      {{2, 3}, "Чему научить?", kCommandWhatToTeach, false, "F5"},
  };
  // The counts catch an item added or taken away, which the table by itself could miss when the
  // listed positions still match.
  EXPECT_EQ(menuBar()[0].items.size(), 8u);
  EXPECT_EQ(menuBar()[0].items[6].items.size(), 3u);
  EXPECT_EQ(menuBar().back().items.size(), 4u);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::vector<MenuItem>* items = &menuBar();
    const MenuItem* item = nullptr;
    // Goes down one level per number: item is the entry just reached and items its children. The
    // bound is asserted before indexing, so a shortened menu fails the test instead of reading
    // past the end.
    for (std::size_t at : c.path) {
      ASSERT_LT(at, items->size());
      item = &(*items)[at];
      items = &item->items;
    }
    EXPECT_EQ(utf8(item->text), c.text);
    EXPECT_EQ(item->command, c.command);
    EXPECT_EQ(item->checkable, c.checkable);
    // The key is looked up by command, not stored in the item, so an empty string here means that
    // the command has no shortcut.
    EXPECT_EQ(menuShortcut(item->command), c.key);
  }
}

}  // namespace
}  // namespace zorvan
