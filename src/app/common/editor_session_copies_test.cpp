// Two copies of the program on one folder: this one edits through the
// editor's session, the other changes the same base between its steps. A
// model of the file says what each step must leave; no step may change a
// record the person did not choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/common/editor_session.h"
#include "base/base_file.h"
#include "dialogue/lifecycle.h"
#include "edit/knowledge_editor.h"
#include "testing/program_folder_fixture.h"
#include "text/file_lock.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::ProgramFolderTest;
using testing::utf8;

// The file's bytes for these records: line breaks are CR LF on disk.
std::string onDisk(const std::vector<std::string>& records) {
  std::string bytes;
  for (char c : baseText(records)) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

std::ptrdiff_t indexOf(const std::vector<std::string>& records, const std::string& text) {
  const auto at = std::find(records.begin(), records.end(), text);
  return at == records.end() ? -1 : at - records.begin();
}

class TwoCopiesTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 12; ++i) model.push_back(freshRecord("Ответ"));
    writeFile("Baza.bzk", onDisk(model));
    start();
    startUp(&other, state.programFolder);
    session = std::make_unique<EditorSession>(&state, &history);
  }
  void TearDown() override { faults.setLockWait(kDefaultLockWait); }

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  // A record no other record has: its answer is numbered, its question
  // part shared by half of them, so that a changed record is sometimes
  // recognised by its questions.
  std::string freshRecord(const char* what) {
    ++made;
    return cp(what) + std::to_string(made) + ".#" + cp("вопрос") + std::to_string(made % 5);
  }

  // A row the person sees in this copy's list, which may be older than
  // the file.
  // Half the time the row of the record the other copy touched last, when
  // this copy still shows it.
  std::size_t seenRow() {
    const std::vector<std::string>& seen = session->editor().records();
    const std::ptrdiff_t touched = indexOf(seen, otherTouched);
    if (touched >= 0 && below(2) == 0) return static_cast<std::size_t>(touched);
    return seen.empty() ? EditorSession::npos
                        : static_cast<std::size_t>(below(static_cast<int>(seen.size())));
  }

  void otherCopyChanges() {
    edit::KnowledgeEditor editor(&other);
    editor.open();
    ASSERT_EQ(editor.records(), model);
    const int what = below(3);
    if (what == 0 && !model.empty()) {
      const std::size_t row = static_cast<std::size_t>(below(static_cast<int>(model.size())));
      otherTouched = model[row];
      ASSERT_TRUE(editor.remove(row).saved);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(row));
    } else if (what == 1 && !model.empty()) {
      const std::size_t row = static_cast<std::size_t>(below(static_cast<int>(model.size())));
      // Often the same questions with another answer: a correction.
      edit::RecordDraft draft = edit::draftOf(model[row]);
      const edit::RecordDraft fresh = edit::draftOf(freshRecord("Поправка"));
      draft.answer = fresh.answer;
      if (below(2) == 0) draft.variants = fresh.variants;
      otherTouched = model[row];
      ASSERT_TRUE(editor.replace(row, draft, false).saved);
      model[row] = edit::recordTextOf(draft);
    } else {
      const std::string text = freshRecord("Другая");
      ASSERT_TRUE(editor.add(edit::draftOf(text), false).saved);
      model.push_back(text);
    }
  }

  // Opens the form on a row, types, and saves; a refusal is retried, and
  // a question about another copy's change is answered at random.
  void editInForm() {
    const std::size_t row = seenRow();
    if (row == EditorSession::npos) return;
    const std::string opened = session->editor().records()[row];
    session->openForm(row);
    const std::string typed = freshRecord("Правка");
    const edit::RecordDraft draft = edit::draftOf(typed);
    const std::string questions = draft.variants.front();

    if (below(4) == 0) {
      // A draft the rules refuse writes nothing; the form stays as it was.
      const FormResult refused = session->saveForm(cp("При#вет"), questions, false);
      ASSERT_FALSE(refused.saved);
      ASSERT_EQ(refused.conflict, edit::Conflict::none);
    }
    if (below(4) == 0) {
      // The base busy with the other copy: nothing written, and the retry
      // below goes through.
      const FileLock held = lockDataFile(path("Baza.bzk"), std::chrono::milliseconds(0));
      ASSERT_TRUE(held.held());
      const FormResult busy = session->saveForm(draft.answer, questions, false);
      ASSERT_FALSE(busy.saved);
      ASSERT_EQ(busy.conflict, edit::Conflict::none);
    }

    FormResult result = session->saveForm(draft.answer, questions, false);
    const std::ptrdiff_t at = indexOf(model, opened);
    if (at >= 0) {
      ASSERT_TRUE(result.saved) << utf8(result.message);
      model[static_cast<std::size_t>(at)] = typed;
      done.push_back({opened, typed, static_cast<std::size_t>(at)});
      return;
    }
    ASSERT_FALSE(result.saved);
    ASSERT_NE(result.conflict, edit::Conflict::none) << utf8(result.message);
    ++conflicts;
    // Saving again asks again; it never lands on the record now in the
    // form's old row.
    if (below(2) == 0) {
      result = session->saveForm(draft.answer, questions, false);
      ASSERT_FALSE(result.saved);
      ASSERT_NE(result.conflict, edit::Conflict::none);
      ASSERT_EQ(readFile("Baza.bzk"), onDisk(model));
    }
    const edit::Conflict conflict = result.conflict;
    const std::ptrdiff_t current =
        conflict == edit::Conflict::changed ? indexOf(model, result.current) : -1;
    if (conflict == edit::Conflict::changed) {
      ASSERT_GE(current, 0);
    }
    const Answer answer = static_cast<Answer>(below(3));
    result = session->resolveConflict(answer, draft.answer, questions, false);
    if (answer == Answer::yes) {
      ASSERT_TRUE(result.saved) << utf8(result.message);
      if (conflict == edit::Conflict::gone) {
        done.push_back({{}, typed, model.size()});
        model.push_back(typed);
      } else {
        done.push_back(
            {model[static_cast<std::size_t>(current)], typed, static_cast<std::size_t>(current)});
        model[static_cast<std::size_t>(current)] = typed;
      }
    } else {
      ASSERT_FALSE(result.saved);
      EXPECT_EQ(result.refill, answer == Answer::no && conflict == edit::Conflict::changed);
    }
  }

  void removeRow() {
    const std::size_t row = seenRow();
    if (row == EditorSession::npos) return;
    const std::string seen = session->editor().records()[row];
    const edit::EditResult result = session->remove(row);
    const std::ptrdiff_t at = indexOf(model, seen);
    ASSERT_EQ(result.saved, at >= 0) << utf8(result.message);
    if (at < 0) {
      ++conflicts;
      return;
    }
    model.erase(model.begin() + at);
    done.push_back({seen, {}, static_cast<std::size_t>(at)});
  }

  void addRecord() {
    const std::string text = freshRecord("Новая");
    const std::size_t seen = session->recordCount();
    const edit::RecordDraft draft = edit::draftOf(text);
    ASSERT_TRUE(session->add(draft.answer, draft.variants.front(), false).saved);
    // Added after the last row this copy showed.
    const std::size_t at = std::min(seen, model.size());
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), text);
    done.push_back({{}, text, at});
  }

  void undoNewest() {
    const edit::EditResult result = session->undo();
    if (done.empty()) {
      ASSERT_FALSE(result.saved);
      EXPECT_EQ(utf8(result.message), "Отменять нечего: в этот раз базу не правили.");
      return;
    }
    const edit::Change change = done.back();
    done.pop_back();
    if (change.after.empty()) {
      ASSERT_TRUE(result.saved) << utf8(result.message);
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(std::min(change.row, model.size())),
                   change.before);
      return;
    }
    const std::ptrdiff_t at = indexOf(model, change.after);
    if (at < 0) {
      // The other copy changed what this change made: taking it back would
      // write over that, so it is refused aloud and leaves the list.
      ASSERT_FALSE(result.saved);
      EXPECT_NE(utf8(result.message).find("нельзя"), std::string::npos) << utf8(result.message);
      ++conflicts;
      return;
    }
    ASSERT_TRUE(result.saved) << utf8(result.message);
    if (change.before.empty()) {
      model.erase(model.begin() + at);
    } else {
      model[static_cast<std::size_t>(at)] = change.before;
    }
  }

  std::mt19937 random{20261218};
  int made = 0;
  int conflicts = 0;
  std::string otherTouched;
  std::vector<std::string> model;
  // What this copy's undo should take back, newest last.
  std::vector<edit::Change> done;
  ChatState other;
  edit::EditHistory history;
  std::unique_ptr<EditorSession> session;
};

TEST_F(TwoCopiesTest, NoStepChangesARecordThePersonDidNotChoose) {
  faults.setLockWait(std::chrono::milliseconds(0));
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    switch (below(8)) {
      case 0:
      case 1:
        ASSERT_NO_FATAL_FAILURE(otherCopyChanges());
        break;
      case 2:
      case 3:
        ASSERT_NO_FATAL_FAILURE(editInForm());
        break;
      case 4:
        ASSERT_NO_FATAL_FAILURE(removeRow());
        break;
      case 5:
        ASSERT_NO_FATAL_FAILURE(addRecord());
        break;
      case 6:
        ASSERT_NO_FATAL_FAILURE(undoNewest());
        break;
      default:
        // The editor closed and opened again: the undo list stays.
        session = std::make_unique<EditorSession>(&state, &history);
        break;
    }
    ASSERT_EQ(readFile("Baza.bzk"), onDisk(model));
  }
  // The run met the other copy's changes often enough to mean something:
  // saves, removals and undos refused because of them.
  EXPECT_GT(conflicts, 12);
}

TEST_F(TwoCopiesTest, ARefusedSaveThenSaveAgainLeavesTheRecordInTheOldRowAlone) {
  // The person opens the second record and types; the other copy removes
  // that record; Save is refused, and Save again asks instead of writing
  // over the record that moved into the row.
  session->openForm(1);
  const std::string bystander = model[2];
  edit::KnowledgeEditor editor(&other);
  editor.open();
  ASSERT_TRUE(editor.remove(1).saved);
  model.erase(model.begin() + 1);

  for (int attempt = 0; attempt < 2; ++attempt) {
    const FormResult result = session->saveForm(cp("Четыре."), cp("сколько"), false);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.conflict, edit::Conflict::gone);
    EXPECT_EQ(utf8(result.message),
              "Эту запись тем временем удалили в другой копии программы. Сохранить набранное "
              "как новую запись?");
    EXPECT_EQ(readFile("Baza.bzk"), onDisk(model));
    session->resolveConflict(Answer::cancel, cp("Четыре."), cp("сколько"), false);
  }
  const FormResult added =
      session->resolveConflict(Answer::yes, cp("Четыре."), cp("сколько"), false);
  EXPECT_FALSE(added.saved) << "no question was pending";
  FormResult result = session->saveForm(cp("Четыре."), cp("сколько"), false);
  result = session->resolveConflict(Answer::yes, cp("Четыре."), cp("сколько"), false);
  ASSERT_TRUE(result.saved) << utf8(result.message);
  model.push_back(cp("Четыре.#сколько"));
  EXPECT_EQ(readFile("Baza.bzk"), onDisk(model));
  EXPECT_EQ(model[1], bystander);
}

TEST_F(TwoCopiesTest, AnotherCopysCorrectionIsShownAndKeptUnlessThePersonChoosesOtherwise) {
  session->openForm(3);
  edit::KnowledgeEditor editor(&other);
  editor.open();
  edit::RecordDraft corrected = edit::draftOf(model[3]);
  corrected.answer = cp("Исправлено.");
  ASSERT_TRUE(editor.replace(3, corrected, false).saved);
  model[3] = edit::recordTextOf(corrected);

  const FormResult result = session->saveForm(cp("Моё."), cp("вопрос3"), false);
  ASSERT_EQ(result.conflict, edit::Conflict::changed);
  EXPECT_NE(utf8(result.message).find("Сейчас в базе: «Исправлено.»"), std::string::npos)
      << utf8(result.message);
  EXPECT_EQ(readFile("Baza.bzk"), onDisk(model));

  // Нет: the form takes the base's text, nothing is written.
  const FormResult taken = session->resolveConflict(Answer::no, cp("Моё."), cp("вопрос3"), false);
  EXPECT_TRUE(taken.refill);
  EXPECT_EQ(session->formRow(), 3u);
  EXPECT_EQ(utf8(session->answerField(session->formRow())), "Исправлено.");
  EXPECT_EQ(readFile("Baza.bzk"), onDisk(model));

  // From there, a save changes the corrected record.
  ASSERT_TRUE(session->saveForm(cp("Исправлено ещё раз."), cp("вопрос3"), false).saved);
  model[3] = cp("Исправлено ещё раз.#вопрос3");
  EXPECT_EQ(readFile("Baza.bzk"), onDisk(model));
}

TEST_F(TwoCopiesTest, UndoReachesBackAcrossOpeningsAndARefusedUndoKeepsItsPlace) {
  session->openForm(0);
  ASSERT_TRUE(session->saveForm(cp("Первая правка."), cp("вопрос"), false).saved);
  session = std::make_unique<EditorSession>(&state, &history);
  ASSERT_TRUE(session->remove(5).saved);
  session = std::make_unique<EditorSession>(&state, &history);

  // The base busy: the undo is refused, says which change, and stays.
  faults.setLockWait(std::chrono::milliseconds(0));
  {
    const FileLock held = lockDataFile(path("Baza.bzk"), std::chrono::milliseconds(0));
    ASSERT_TRUE(held.held());
    const edit::EditResult busy = session->undo();
    EXPECT_FALSE(busy.saved);
    EXPECT_NE(utf8(busy.message).find("Не удалось отменить удаление записи «Ответ6.»"),
              std::string::npos)
        << utf8(busy.message);
  }
  ASSERT_TRUE(session->undo().saved);  // the removal, not the edit before it
  EXPECT_EQ(readFile("Baza.bzk"), onDisk([&] {
              std::vector<std::string> records = model;
              records[0] = cp("Первая правка.#вопрос");
              return records;
            }()));
  ASSERT_TRUE(session->undo().saved);
  EXPECT_EQ(readFile("Baza.bzk"), onDisk(model));
  EXPECT_EQ(utf8(session->undo().message), "Отменять нечего: в этот раз базу не правили.");
}

}  // namespace
}  // namespace zorvan
