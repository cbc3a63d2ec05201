/*
 * Runs the knowledge editor on a Baza.bzk in the test's program folder and checks that the list it
 * shows, the bytes on disk and the running bot's answers stay in step. A test writes the base,
 * starts the bot, makes an editor on its ChatState and calls open() before the first change. A
 * change names a row of the list as it stands at that moment, and its EditResult tells whether it
 * was saved. The random test compares the editor with a plain list and with a second start on the
 * same folder; the others cover undo, search, refusals, read-only bases and two copies sharing one
 * file.
 */
#include "edit/knowledge_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/knowledge_base.h"
#include "dialogue/lifecycle.h"
#include "dialogue/menu.h"
#include "reply/answer.h"
#include "reply/tokenize.h"
#include "testing/program_folder_fixture.h"
#include "text/file_lock.h"
#include "text/host_file.h"
#include "text/marked_lines.h"
#include "text/text_file.h"

namespace zorvan::edit {
namespace {

using testing::cp;
using testing::ProgramFolderTest;
using testing::utf8;

// The record the bot answers phrase from, as record text, or nothing.
std::optional<std::string> answeringRecord(ChatState* state, const std::string& phrase) {
  // The search works on the words that tokenizeInput leaves in the state, so the phrase has to be
  // set and split first. The probe therefore overwrites the state's input.
  state->inputText = phrase;
  tokenizeInput(*state, state);
  const std::optional<int> best = findAnsweringRecord(state, state);
  if (!best) return std::nullopt;
  return recordTextAt(*state, *best);
}

class KnowledgeEditorTest : public ProgramFolderTest {
 protected:
  // The seed is fixed and each test gets its own fixture, so a failing step comes back on the next
  // run with the same standard library.
  std::mt19937 random{20261216};
  // Gives 0 to n - 1. n must be at least 1, since the distribution has no valid range for 0;
  // callers with a list that may be empty check it first.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  // Words from a small vocabulary, so that records share words and whole
  // question parts.
  std::string words(int count) {
    // The count must match below(10) in the loop. "кот" and "Кот?" differ only in case and
    // punctuation, so questions that are equal after normalising turn up often.
    static const char* const kWords[] = {"жираф", "кот",    "привет", "как",  "дела",
                                         "время", "Жирафа", "dog",    "Кот?", "пока"};
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? " " : "") + cp(kWords[below(10)]);
    return text;
  }
  // The number keeps answers apart even where the questions coincide: the random test uses 0 to 24
  // for the base, 100 and up for replacements, 200 and up for additions.
  RecordDraft randomDraft(int n) {
    RecordDraft draft{cp("Ответ") + std::to_string(n), {}};
    // The count is drawn once, in the loop's first clause; drawn in the condition it would change
    // on each pass.
    for (int v = 0, count = 1 + below(3); v < count; ++v)
      draft.variants.push_back(words(1 + below(3)));
    return draft;
  }

  // The bot in this program answers every probe from the same record as a
  // fresh start on the folder does.
  void expectAnswersAsAFreshStart(const std::vector<std::string>& probes) {
    // This second state is never shut down, so it writes no log or cursor into the folder that the
    // running bot still uses.
    ChatState fresh;
    startUp(&fresh, state.programFolder);
    // With different counts the probes below would only repeat the same failure, so the check ends
    // here.
    ASSERT_EQ(state.recordCount, fresh.recordCount);
    for (const std::string& probe : probes) {
      SCOPED_TRACE(utf8(probe));
      // Records are compared by text, not by index, and two phrases without an answer compare
      // equal as nullopt.
      EXPECT_EQ(answeringRecord(&state, probe), answeringRecord(&fresh, probe));
    }
  }
};

// The expected list is worked out beside the editor, never read back from it, and history keeps
// the list from before each change, newest last. After every step the editor's list, the file and
// the answers must agree with it.
TEST_F(KnowledgeEditorTest, RandomChangesAndUndosKeepFileAndMemoryTogether) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::string> expected;
    if (round == 0) {
      // The starter base, with its stop words and settings.
      for (const char* name : {"Baza.bzk", "Iskluchenie.txt", "Nastroyki.ini"}) {
        std::filesystem::copy_file(std::filesystem::path(ZORVAN_DATA_DIR) / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
      }
      expected = splitMarkedLines(fromDiskText(readFile("Baza.bzk")), kWholeLines);
      // Guards against a starter base that was read as nearly empty, which would make this round
      // prove little.
      ASSERT_GT(expected.size(), 100u);
    } else {
      std::string base;
      // About one round in four gets an empty base, so that adding the first record is covered
      // too; the others get 1 to 25 records.
      for (int i = 0, count = below(4) == 0 ? 0 : 1 + below(25); i < count; ++i) {
        expected.push_back(recordTextOf(randomDraft(i)));
        base += "\r\n!" + expected.back();
      }
      writeFile("Baza.bzk", base);
      // Round 0 copied these in; left behind, its stop words and settings would shape the answers
      // of the later rounds.
      std::filesystem::remove(folder / "Iskluchenie.txt");
      std::filesystem::remove(folder / "Nastroyki.ini");
    }
    start();
    // Set after start(), which loads the cursor from par.ini. An empty base has no record to stand
    // on, hence -1.
    state.learningCursor = expected.empty() ? -1 : below(static_cast<int>(expected.size()));
    std::string cursorRecord = expected.empty() ? "" : expected[state.learningCursor];
    KnowledgeEditor editor(&state);
    editor.open();
    ASSERT_FALSE(editor.readOnly()) << utf8(editor.readOnlyReason());
    ASSERT_EQ(editor.records(), expected);
    std::vector<std::vector<std::string>> history;
    for (int step = 0; step < 25; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      // 0 replaces, 1 removes, 2 undoes and 3 adds. Whatever cannot be done, such as removing from
      // an empty list or undoing with nothing to undo, becomes an addition.
      const int kind = below(4);
      const std::size_t row = expected.empty() ? 0 : below(static_cast<int>(expected.size()));
      EditResult result;
      std::vector<std::string> next = expected;
      if (kind == 2 && editor.canUndo()) {
        // The editor must not offer to undo more changes than were made.
        ASSERT_FALSE(history.empty());
        next = history.back();
        history.pop_back();
        result = editor.undo();
      } else {
        history.push_back(expected);
        if (kind == 0 && !expected.empty()) {
          const RecordDraft draft = randomDraft(100 + step);
          next[row] = recordTextOf(draft);
          result = editor.replace(row, draft, false);
        } else if (kind == 1 && !expected.empty()) {
          next.erase(next.begin() + static_cast<std::ptrdiff_t>(row));
          result = editor.remove(row);
        } else {
          const RecordDraft draft = randomDraft(200 + step);
          next.push_back(recordTextOf(draft));
          result = editor.add(draft, false);
        }
      }
      // Stops at once, because after an unsaved change the expected list no longer describes the
      // file and every later step would fail as well.
      ASSERT_TRUE(result.saved) << utf8(result.message);
      expected = next;
      EXPECT_EQ(editor.records(), expected);
      EXPECT_EQ(readFile("Baza.bzk"), toDiskText(baseText(expected)));
      std::vector<std::string> probes = {words(1), words(2), words(3), cp("Жираф?")};
      // The stride keeps this to at most 40 records: 25 records give a step of 1 and are all
      // asked, 100 give 1 + 2 = 3 and 34 are asked.
      for (std::size_t i = 0; i < expected.size(); i += 1 + expected.size() / 40) {
        const RecordDraft draft = draftOf(expected[i]);
        if (!draft.variants.empty()) probes.push_back(draft.variants[0]);
      }
      expectAnswersAsAFreshStart(probes);
      // The learning walk stays on its record while that record is there.
      const bool cursorKept =
          std::find(expected.begin(), expected.end(), cursorRecord) != expected.end();
      if (cursorKept && state.learningCursor >= 0) {
        EXPECT_EQ(recordTextAt(state, state.learningCursor), cursorRecord);
      }
      // Read again after each step: when the record under the cursor was replaced or removed, the
      // next step follows whichever record the cursor is on now.
      cursorRecord = state.learningCursor >= 0 ? recordTextAt(state, state.learningCursor) : "";
    }
    // Shutting down still writes to the folder, so it comes before the next round lays out its
    // files.
    stop();
  }
}

TEST_F(KnowledgeEditorTest, UndoTakesBackEachChangeNewestFirst) {
  writeFile("Baza.bzk", cp("!Один.#раз\r\n!Два.#два\r\n!Три.#три"));
  start();
  KnowledgeEditor editor(&state);
  editor.open();
  ASSERT_TRUE(editor.remove(0).saved);
  // Row 0 is now "Два.", which moved up when "Один." was removed.
  ASSERT_TRUE(editor.replace(0, {cp("Двойка."), {cp("два")}}, false).saved);
  ASSERT_TRUE(editor.add({cp("Четыре."), {cp("четыре")}}, false).saved);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(editor.replace(2, {cp("Четыре") + std::to_string(i), {cp("четыре")}}, false).saved);
  }
  // 23 changes were made. 21 undos take back the 20 replacements and the addition, leaving the
  // removal and the first replacement for the two undos below.
  for (int i = 0; i < 21; ++i) ASSERT_TRUE(editor.undo().saved);
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Двойка.#два\r\n!Три.#три"));
  ASSERT_TRUE(editor.undo().saved);
  ASSERT_TRUE(editor.undo().saved);
  EXPECT_FALSE(editor.canUndo());
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Один.#раз\r\n!Два.#два\r\n!Три.#три"));
  // Undo has to reach the bot's memory as well as the file: this question belongs to the record
  // that was removed first.
  say("раз");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Один.");
}

TEST_F(KnowledgeEditorTest, FindsByNormalisedWordsAndByPieces) {
  writeFile("Baza.bzk", cp("!Жираф — животное.#Кто такой жираф?#жираф\r\n!Мяу.#кот\r\n"
                           "!Гав.#Dog\r\n!Да.#кот\r\n!_TIME_#который час"));
  start();
  KnowledgeEditor editor(&state);
  editor.open();
  // Rows expected for each query. "кот" also finds row 4, as a piece of "который", and "живот"
  // finds "животное" in an answer; "жираф кот" finds nothing, because no one record holds both.
  struct Case {
    const char* query;
    std::vector<std::size_t> rows;
  } cases[] = {
      {"", {0, 1, 2, 3, 4}}, {"Жираф?", {0}},    {"ЖИРАФ", {0}},     {"dog", {2}},
      {"DOG!", {2}},         {"кот", {1, 3, 4}}, {"живот", {0}},     {"такой жираф", {0}},
      {"жираф кот", {}},     {"_time", {4}},     {"нет такого", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(editor.find(cp(c.query)), c.rows);
  }
  EXPECT_EQ(utf8(editor.countText(2)), "2 из 5");
  // The row asked about is part of the result. Row 4 is not, although the search for "кот" finds
  // it: whole questions are compared here, not pieces.
  EXPECT_EQ(editor.sameQuestion(1), (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(editor.sameQuestion(0), std::vector<std::size_t>{0});
  EXPECT_TRUE(editor.isDirective(4));
}

TEST_F(KnowledgeEditorTest, RefusedChangesWriteNothing) {
  const std::string base = cp("!Мяу.#кот\r\n!Гав.#пёс");
  writeFile("Baza.bzk", base);
  start();
  KnowledgeEditor editor(&state);
  editor.open();
  struct Case {
    const char* what;
    std::function<EditResult()> change;
    const char* inMessage;
  } cases[] = {
      {"hash",
       [&] {
         // "#" parts the answer from its questions in a record, so an answer containing one would
         // read back as a different record.
         return editor.replace(0, {cp("Мяу # мяу"), {cp("кот")}}, false);
       },
       "«#»"},
      {"10000 bytes",
       [&] {
         // 9998 bytes of answer, the "#" and one byte of question make 10000, the size the message
         // must name.
         return editor.add({std::string(9998, 'a'), {"b"}}, false);
       },
       "в ней 10000"},
      {"control byte",
       [&] {
         return editor.add({"a\tb", {"b"}}, false);
       },
       "код 9"},
      {"a command not meant",
       [&] {
         // With false as the last argument, an answer that would act as a command is refused
         // instead of saved.
         return editor.add({"_EXIT_", {"b"}}, false);
       },
       "за команду"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EditResult result = c.change();
    EXPECT_FALSE(result.saved);
    EXPECT_NE(utf8(result.message).find(c.inMessage), std::string::npos) << utf8(result.message);
    EXPECT_EQ(readFile("Baza.bzk"), base);
  }
  // Another copy changed the record on disk after the list was read.
  const std::string changed = cp("!Мур.#кот\r\n!Гав.#пёс");
  writeFile("Baza.bzk", changed);
  // The list still shows "Мяу.#кот" in row 0 while the disk holds "Мур.#кот"; going by position
  // alone would remove a record that was never shown.
  const EditResult result = editor.remove(0);
  EXPECT_FALSE(result.saved);
  EXPECT_NE(utf8(result.message).find("другая копия"), std::string::npos);
  EXPECT_EQ(readFile("Baza.bzk"), changed);
  // The list shows the file as it is now.
  EXPECT_EQ(editor.records(), (std::vector<std::string>{cp("Мур.#кот"), cp("Гав.#пёс")}));
}

TEST_F(KnowledgeEditorTest, BaseThatCannotBeChangedOpensReadOnly) {
  faults.useMovingClock();  // the busy base's lock wait runs out at once
  struct Case {
    const char* what;
    std::string base;
    std::function<void()> make;
    const char* inReason;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF!a#b", [] {}, "кодировке"},
      {"read-only", "!a#b",
       [this] {
         std::filesystem::permissions(folder / "Baza.bzk", std::filesystem::perms::owner_read);
       },
       "только для чтения"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", c.base);
    start();
    // Done after start(), so the bot has already loaded the base when the file becomes read-only.
    c.make();
    if (std::string(c.what) == "read-only" && host::mayWrite(folder / "Baza.bzk")) {
      stop();
      continue;  // root writes any file
    }
    KnowledgeEditor editor(&state);
    editor.open();
    EXPECT_TRUE(editor.readOnly());
    EXPECT_NE(utf8(editor.readOnlyReason()).find(c.inReason), std::string::npos);
    // Still shown: the records the bot answers from.
    std::vector<std::string> held;
    for (int i = 0; i < state.recordCount; ++i) held.push_back(recordTextAt(state, i));
    EXPECT_FALSE(held.empty());
    EXPECT_EQ(editor.records(), held);
    EXPECT_FALSE(editor.add({"x", {"y"}}, false).saved);
    EXPECT_EQ(readFile("Baza.bzk"), c.base);
    // Gives the right to write back before the next case rewrites the same file.
    std::filesystem::permissions(folder / "Baza.bzk", std::filesystem::perms::owner_all);
    stop();
  }
  writeFile("Baza.bzk", "!a#b");
  start();
  // The lock lasts as long as this variable, so it needs a name: a temporary would let go before
  // open() runs.
  const FileLock otherCopy = lockDataFile((folder / "Baza.bzk").string());
  KnowledgeEditor editor(&state);
  editor.open();
  EXPECT_NE(utf8(editor.readOnlyReason()).find("другая копия"), std::string::npos);
  EXPECT_EQ(editor.records(), std::vector<std::string>{"a#b"});
}

TEST_F(KnowledgeEditorTest, TwoCopiesOneEditingOneTeachingLoseNothing) {
  // This copy teaches and forgets through the dialogue; the other edits.
  writeFile("Baza.bzk", cp("!Мяу.#кот\r\n!Гав.#пёс"));
  start();
  ChatState other;
  startUp(&other, state.programFolder);
  KnowledgeEditor editor(&other);
  std::vector<std::string> taught;
  std::string mew = cp("Мяу.#кот");
  for (int round = 0; round < 15; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Opened before the teaching below, so that the list is one record behind the file when the
    // edits are made.
    editor.open();
    say("вопрос" + std::to_string(round));
    say("ответ" + std::to_string(round));
    // Rounds 2, 5, 8, 11 and 14 take their teaching back, so 10 of the 15 taught records remain.
    if (round % 3 == 2) {
      command(kCommandForget);
    } else {
      taught.push_back(
          cp("Ответ" + std::to_string(round) + ".#Вопрос" + std::to_string(round) + "."));
    }
    // The other copy's list is older than the teaching: it still changes
    // only what it was asked to.
    ASSERT_TRUE(editor.add({cp("Правка") + std::to_string(round), {cp("правка")}}, false).saved);
    const RecordDraft changed{cp("Мяу") + std::to_string(round) + ".", {cp("кот")}};
    // The row is looked up by text, and mew then follows the new text, so the next round finds the
    // same record under its changed answer.
    ASSERT_TRUE(editor.replace(editor.rowOf(mew), changed, false).saved);
    mew = recordTextOf(changed);
  }
  editor.open();
  const std::vector<std::string>& records = editor.records();
  for (const std::string& record : taught) {
    EXPECT_NE(std::find(records.begin(), records.end(), record), records.end()) << utf8(record);
  }
  for (int round = 0; round < 15; ++round) {
    const std::string edit = cp("Правка") + std::to_string(round) + cp("#правка");
    EXPECT_NE(std::find(records.begin(), records.end(), edit), records.end()) << round;
  }
  EXPECT_NE(std::find(records.begin(), records.end(), cp("Гав.#пёс")), records.end());
  EXPECT_NE(std::find(records.begin(), records.end(), mew), records.end());
  // 10 taught, 15 added and the 2 original records make 27; a forgotten teaching that came back or
  // a record written twice would show here.
  EXPECT_EQ(records.size(), taught.size() + 15 + 2);
}

TEST_F(KnowledgeEditorTest, ForgettingNeverTakesOutARecordTheEditorChanged) {
  writeFile("Baza.bzk", cp("!Мяу.#кот"));
  start();
  say("привет");
  say("здравствуй");
  KnowledgeEditor editor(&state);
  editor.open();
  const std::size_t taught = editor.rowOf(cp("Здравствуй.#Привет."));
  ASSERT_TRUE(editor.replace(taught, {cp("Привет!"), {cp("Привет.")}}, false).saved);
  // The last teaching was "Здравствуй.#Привет.", which the editor has since turned into another
  // record, so there is nothing left that may be taken out.
  command(kCommandForget);
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Мяу.#кот\r\n!Привет!#Привет."));
  say("привет");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Привет!");

  // A teaching the editor left alone is still forgotten, in the file and in
  // memory, after another record was added.
  say("пока");
  say("до свидания");
  // Opened again so that the list includes the record taught just now.
  editor.open();
  ASSERT_TRUE(editor.add({cp("Ещё."), {cp("ещё")}}, false).saved);
  command(kCommandForget);
  EXPECT_EQ(lastPaneLine(), " Гомбрик:  Уже забыл...");
  say("пока");
  EXPECT_NE(lastPaneLine().find("Не понял..."), std::string::npos);
  // An empty reply drops the bot's request to be taught "пока"; otherwise "ещё" would be taken as
  // the answer to it.
  say("");
  say("ещё");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Ещё.");
}

}  // namespace
}  // namespace zorvan::edit
