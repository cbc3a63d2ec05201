/*
 * Runs the forget command in a started program and reads the result from the pane, the bytes of
 * the base file, and the state and platform records of the fixture. A test may teach first, by
 * saying a phrase that is not understood and then its answer. The order of steps matters: the base
 * is written before start(), and what happens between teaching and forgetting decides the reply.
 */
#include "teach/forgetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/menu.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::ProgramFolderTest;

// Unsorted, with a marker other than "!" and a final line break, so that any
// rewrite shows in the bytes.
const std::string kBase = cp("!Хорошо.#Как дела?\r\n?Десять.#Сколько времени?\r\n");

constexpr const char* kRequest = " Человек:  Выбрось из головы мое последнее учение.\n";

class ForgettingTest : public ProgramFolderTest {
 protected:
  // Each teaches a record through an ordinary turn that was not understood.
  void teachHello() {  // "Здравствуй.#Привет."
    // The base must hold no answer to this phrase: the miss is what makes the next phrase its
    // answer, so the record reads in the opposite order to the two calls.
    say("привет");
    say("здравствуй");
  }
  void teachBye() {  // "До свидания.#Пока."
    say("пока");
    say("до свидания");
  }
  void teachThanks() {  // "Пожалуйста.#Спасибо."
    say("спасибо");
    say("пожалуйста");
  }
  void forget() { command(kCommandForget); }

  // The two lines the forget command added to the pane, in UTF-8.
  std::string lastTwoPaneLines() const {
    const std::string pane = paneUtf8();
    // The pane ends in a line break, so the search starts before it and finds the break that
    // closes the line above; the next search finds the one before that. For "a\nb\nc\n" they give
    // 3 and 1, and "b\nc\n" is returned. With just two lines the second search finds nothing and
    // the text starts at 0.
    std::size_t start = pane.rfind('\n', pane.size() - 2);
    start = pane.rfind('\n', start - 1);
    return pane.substr(start == std::string::npos ? 0 : start + 1);
  }
};

TEST_F(ForgettingTest, FlagsDecideTheReplyAndTheFile) {
  struct Case {
    const char* what;
    std::function<void()> before;
    const char* reply;
    std::string base;
    // Flag values, not counts: two teachings still leave taught at 1, and a forget does not lower
    // it. reordered ends at 1 even in the untaught case, where the file keeps its unsorted bytes.
    int taught, reordered, forgotten;
    const char* forgottenAnswer = "";
  } cases[] = {
      {"untaught: file untouched", [] {}, "Я еще ничему новому от тебя не научился.", kBase, 0, 1,
       0},
      {"taught: the taught record leaves, the rest is reordered", [this] { teachHello(); },
       "Уже забыл...", cp("!Десять.#Сколько времени?\r\n!Хорошо.#Как дела?"), 1, 1, 1,
       "Здравствуй."},
      {"reordered since: the record stays",
       [this] {
         teachHello();
         command(kCommandReorder);
       },
       "К сожалению я не могу этого сделать. Ты уже упорядочил мою базу.",
       cp("!Десять.#Сколько времени?\r\n!Здравствуй.#Привет.\r\n!Хорошо.#Как дела?"), 1, 1, 0},
      {"forgotten: a second forget touches nothing",
       [this] {
         // This case ends with the same taught and reordered values as the one above;
         // lastTeachingForgotten alone tells them apart.
         teachHello();
         forget();
       },
       "Я уже давно забыл, а ты меня после этого ничему не научил.",
       cp("!Десять.#Сколько времени?\r\n!Хорошо.#Как дела?"), 1, 1, 1},
      {"two teachings: only the last leaves",
       [this] {
         teachHello();
         teachBye();
       },
       "Уже забыл...",
       cp("!Десять.#Сколько времени?\r\n!Здравствуй.#Привет.\r\n!Хорошо.#Как дела?"), 1, 1, 1,
       "До свидания."},
      {"teach after a forget: that one can be forgotten too",
       [this] {
         // The first forget leaves reordered and forgotten at 1; the new teaching must lift that,
         // or the last forget would be refused.
         teachHello();
         forget();
         teachThanks();
       },
       "Уже забыл...", cp("!Десять.#Сколько времени?\r\n!Хорошо.#Как дела?"), 1, 1, 1,
       "Пожалуйста."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder and a forget may leave the base sorted, so it is written anew
    // each time.
    writeFile("Baza.bzk", kBase);
    start();
    c.before();
    forget();
    EXPECT_EQ(lastTwoPaneLines(), kRequest + std::string(" Гомбрик:  ") + c.reply + "\n");
    // A record that left the file is named in the status line, with the
    // way back; any other reply stands there alone.
    const std::string forgottenStatus = cp(std::string(" Забыта запись «") + c.forgottenAnswer +
                                           "». Вернуть её: «Править базу...», «Отменить правку».");
    EXPECT_EQ(platform.statusLine,
              *c.forgottenAnswer ? forgottenStatus : cp(std::string(" ") + c.reply));
    if (*c.forgottenAnswer) {
      // It joins the knowledge editor's undo list.
      ASSERT_FALSE(dialog->editHistory().empty());
      EXPECT_TRUE(dialog->editHistory().newest().forgetting);
      EXPECT_EQ(dialog->editHistory().newest().before.rfind(cp(c.forgottenAnswer), 0), 0u);
    }
    EXPECT_EQ(readFile("Baza.bzk"), c.base);
    EXPECT_EQ(state.taughtSinceStart, c.taught);
    EXPECT_EQ(state.baseReordered, c.reordered);
    EXPECT_EQ(state.lastTeachingForgotten, c.forgotten);
    EXPECT_EQ(state.forgetLastRecord, 0);
    EXPECT_EQ(platform.calls.back(), "focus");
  }
}

TEST_F(ForgettingTest, ForgottenAnswerIsNotGivenAgain) {
  // Memory follows the file at once, as a restart would read it.
  writeFile("Baza.bzk", kBase);
  start();
  teachHello();
  // Two records from kBase and the taught one make 3; the count falls to 2 on the forget and
  // returns to 3 when the phrase is taught again.
  const int records = state.recordCount;
  say("привет");
  EXPECT_NE(lastPaneLine().find("Здравствуй."), std::string::npos);
  forget();
  EXPECT_EQ(state.recordCount, records - 1);
  say("привет");
  EXPECT_NE(lastPaneLine().find("Не понял..."), std::string::npos) << lastPaneLine();

  // The next phrase is taught as after any miss, and can be forgotten again.
  say("здравствуй");
  EXPECT_EQ(state.recordCount, records);
  forget();
  say("как дела");
  EXPECT_NE(lastPaneLine().find("Хорошо."), std::string::npos);
  say("привет");
  EXPECT_NE(lastPaneLine().find("Не понял..."), std::string::npos);

  restart();
  EXPECT_EQ(state.recordCount, records - 1);
}

TEST_F(ForgettingTest, OnlyRecordLeavesAnEmptyFile) {
  start();
  teachHello();
  // Even a first record is written with a line break in front. The forget must remove that too, or
  // two bytes would stay.
  EXPECT_EQ(readFile("Baza.bzk"), cp("\r\n!Здравствуй.#Привет."));
  forget();
  EXPECT_EQ(readFile("Baza.bzk"), "");
}

TEST_F(ForgettingTest, MissingBaseIsNotCreated) {
  start();
  teachHello();
  // The taught record is now in memory but not on disk. The command still gives its usual reply
  // and sets the flag.
  std::filesystem::remove(folder / "Baza.bzk");
  forget();
  EXPECT_EQ(lastPaneLine(), " Гомбрик:  Уже забыл...");
  EXPECT_FALSE(fileExists("Baza.bzk"));
  EXPECT_EQ(state.lastTeachingForgotten, 1);
}

TEST_F(ForgettingTest, CancelsAWaitForAnAnswer) {
  writeFile("Baza.bzk", kBase);
  start();
  say("привет");
  ASSERT_EQ(state.awaitingAnswer, 1);
  forget();
  EXPECT_EQ(state.awaitingAnswer, 0);
  // With the wait gone this phrase is an ordinary question, not the answer to the earlier one, so
  // no record is added.
  say("здравствуй");
  EXPECT_EQ(readFile("Baza.bzk"), kBase);
}

TEST_F(ForgettingTest, UnsentDirectiveJoinsTheRequestAndLeavesTheBox) {
  start();
  // This leaves _TIME_ unsent in the input box. The request takes it along with no space between,
  // and both the box and state.inputText must then be empty.
  command(kCommandInsertTime);
  forget();
  EXPECT_EQ(lastTwoPaneLines(),
            " Человек:  Выбрось из головы мое последнее учение._TIME_\n"
            " Гомбрик:  Я еще ничему новому от тебя не научился.\n");
  EXPECT_EQ(platform.inputBox, "");
  EXPECT_EQ(state.inputText, "");
}

}  // namespace
}  // namespace zorvan
