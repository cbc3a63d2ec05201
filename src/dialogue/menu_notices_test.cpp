// Menu commands with nothing to say in the conversation say what they did
// in the status line alone: the pane, "Log.txt", the history and the input
// box are what the same run gives without the notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/reorder.h"
#include "dialogue/menu.h"
#include "teach/learning_mode.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

class MenuNoticesTest : public testing::ProgramFolderTest {
 protected:
  // A base of count records, the shortest first, so a reorder changes it.
  static std::string baseOf(int count) {
    std::string base;
    for (int i = 0; i < count; ++i) {
      base += (i > 0 ? "\r\n!" : "!") + std::string(static_cast<std::size_t>(i % 5) + 1, 'a') +
              "#q" + std::to_string(i);
    }
    return base;
  }

  struct Run {
    std::string pane;
    std::string status;  // as the notice showed it
    std::string input;   // the box after the command
    int refreshes = 0;
    std::string log;
    std::string history;
  };

  // A run that talks, types a phrase without sending it, does act, and
  // closes. act is the menu command, or in the reference run what it does
  // without its notice.
  Run runWith(const std::function<void()>& before, const std::function<void()>& act) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    writeFile("Baza.bzk", cp("!Здравствуй.#Привет\r\n!Хорошо.#Как дела"));
    start();
    say("привет");
    before();
    platform.inputBox = cp("набрано");
    platform.calls.clear();
    act();
    Run run;
    run.pane = utf8(platform.pane);
    run.status = utf8(platform.statusLine);
    run.input = utf8(platform.inputBox);
    run.refreshes = platform.count("refresh");
    EXPECT_EQ(state.statusText, "") << "cleared once shown";
    EXPECT_EQ(state.inputText, "") << "the field is the dialogue's, not the typing";
    say("как дела");
    stop();
    run.log = readFile("Log.txt");
    run.history = readFile("Log_Istoriya.txt");
    return run;
  }
};

TEST_F(MenuNoticesTest, SilentCommandsSayWhatTheyDidInTheStatusLineAlone) {
  const auto nothing = [] {};
  const auto learningOn = [this] { command(kCommandLearningMode); };
  struct Case {
    const char* what;
    std::function<void()> before;
    std::function<void()> command;
    std::function<void()> silent;  // the same change without a notice
    const char* status;
  } cases[] = {
      {"reorder", nothing, [this] { command(kCommandReorder); },
       [this] { reorderKnowledgeBase(&state, state); }, " База упорядочена: 2 записи."},
      {"learning mode off", learningOn, [this] { command(kCommandLearningMode); },
       [this] { toggleLearningMode(&state, &platform); }, " Режим обучения выключен."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Run said = runWith(c.before, c.command);
    const Run silent = runWith(c.before, c.silent);
    EXPECT_EQ(said.status, c.status);
    EXPECT_EQ(said.refreshes, 1);
    EXPECT_EQ(said.input, "набрано") << "the typing stays in the box";
    EXPECT_EQ(said.pane, silent.pane);
    EXPECT_EQ(said.log, silent.log);
    EXPECT_EQ(said.history, silent.history);
  }
}

// The count is of the records the file holds after the rewrite, with the
// word that agrees with it.
TEST_F(MenuNoticesTest, ReorderNamesTheRecordsItWrote) {
  struct Case {
    int records;
    const char* status;
  } cases[] = {
      {0, " База упорядочена: 0 записей."},     {1, " База упорядочена: 1 запись."},
      {2, " База упорядочена: 2 записи."},      {4, " База упорядочена: 4 записи."},
      {5, " База упорядочена: 5 записей."},     {11, " База упорядочена: 11 записей."},
      {12, " База упорядочена: 12 записей."},   {14, " База упорядочена: 14 записей."},
      {21, " База упорядочена: 21 запись."},    {22, " База упорядочена: 22 записи."},
      {111, " База упорядочена: 111 записей."}, {578, " База упорядочена: 578 записей."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    writeFile("Baza.bzk", baseOf(c.records));
    start();
    command(kCommandReorder);
    EXPECT_EQ(utf8(platform.statusLine), c.status);
    stop();
  }
  // Lines another copy appended after the start count too: the file's
  // records, not memory's.
  writeFile("Baza.bzk", baseOf(3));
  start();
  writeFile("Baza.bzk", baseOf(3) + "\r\n!b#c");
  command(kCommandReorder);
  EXPECT_EQ(utf8(platform.statusLine), " База упорядочена: 4 записи.");
}

// Only the menu's switching off is new: switching on says so in the pane,
// and a walk with nothing to ask ends there, with no notice after it.
TEST_F(MenuNoticesTest, LearningModeOffIsSaidOnlyWhenTheMenuSwitchesItOff) {
  writeFile("Baza.bzk", "");
  start();
  platform.calls.clear();
  command(kCommandLearningMode);
  EXPECT_EQ(state.learningMode, 0);
  EXPECT_EQ(lastPaneLine(), " Гомбрик:  Больше вопросов не имею. Спасибо.");
  EXPECT_EQ(utf8(platform.statusLine), "");
}

}  // namespace
}  // namespace zorvan
