// The whole program under faults: a folder that cannot be written, a full
// disk, a process killed while it writes, odd things in a data file's place,
// files that vanish while it runs, and a second copy on the same folder.
// Whatever happens, the bot keeps talking and no record the person taught is
// lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>

#include "dialogue/menu.h"
#include "testing/invariants.h"
#include "testing/program_folder_fixture.h"
#include "text/file_lock.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorvan {
namespace {

using namespace std::chrono_literals;
using testing::cp;
using testing::sortedRecords;
using testing::utf8;

// How every confirmation of a teaching begins, whether or not the record
// reached the file.
constexpr const char* kUnderstood = " Гомбрик:  Понятно... Запомнил";

// Every file of the folder and its bytes.
using Snapshot = std::map<std::string, std::string>;

class RobustnessTest : public testing::ProgramFolderTest {
 protected:
  ~RobustnessTest() override {
    faults.clearWriteFaults();
    faults.setLockWait(kDefaultLockWait);
  }

  // A base, stop words, a log, a history and a learning position, as a
  // program folder in use holds them.
  void writeFolderInUse() {
    writeFile("Baza.bzk", cp("\r\n!Привет!#Привет\r\n!Хорошо.#Что нового#Что слышно\r\n!Да.#Ну"));
    writeFile("Iskluchenie.txt", cp("!ну\r\n!и"));
    writeFile("Log.txt", cp(" Человек:  Прошлый раз.\r\n"));
    writeFile("Log_Istoriya.txt", cp("=====\r\nЧеловек:  Прошлый раз.\r\n"));
    writeFile("par.ini", "0");
  }

  Snapshot snapshot() const {
    Snapshot files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      files[name] =
          std::filesystem::is_regular_file(entry.path()) ? readFile(name) : "<not a file>";
    }
    return files;
  }

  void restore(const Snapshot& files) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::filesystem::remove_all(entry.path());
    }
    for (const auto& [name, bytes] : files) writeFile(name, bytes);
  }

  // Asks about something new and teaches the answer: one record more.
  void teach(std::string_view question, std::string_view answer) {
    say(question);
    ASSERT_EQ(state.awaitingAnswer, 1) << question;
    say(answer);
    ASSERT_TRUE(lastPaneLine().starts_with(kUnderstood)) << lastPaneLine();
  }
};

TEST_F(RobustnessTest, FolderThatCannotBeWrittenStillTalksAndLearns) {
  writeFolderInUse();
  const Snapshot before = snapshot();
  start();
  faults.failOpensForWriting();

  say("привет");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Привет!");
  teach("как тебя зовут", "гомбрик");
  say("как тебя зовут?");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Гомбрик.") << "learnt in memory";
  command(kCommandForget);
  command(kCommandReorder);
  command(kCommandLearningMode);
  say("ответ в режиме обучения");
  command(kCommandLearningMode);
  for (int turn = 0; turn < 20; ++turn) say("привет");  // pages the pane into the log
  stop();

  faults.clearWriteFaults();
  EXPECT_EQ(snapshot(), before) << "no file written, truncated or created";
}

TEST_F(RobustnessTest, FullDiskLeavesEveryFileWhole) {
  struct Case {
    const char* what;
    std::function<void()> action;
  } cases[] = {
      {"teaching", [&] { say("кто ты"), say("бот"); }},
      {"reorder from the menu", [&] { command(kCommandReorder); }},
      {"forgetting", [&] { command(kCommandForget); }},
      {"a turn that writes the log", [&] { say("привет"); }},
      {"shut-down", [&] { stop(); }},
  };
  for (const Case& c : cases) {
    // Room for less than the smallest write of each action: a taught record
    // takes 15 bytes, and a turn that adds nothing to the log writes none.
    for (std::size_t budget : {0, 1, 5, 12}) {
      SCOPED_TRACE(std::string(c.what) + ", room for " + std::to_string(budget) + " bytes");
      writeFolderInUse();
      start();
      teach("как тебя зовут", "гомбрик");
      for (int turn = 0; turn < 15; ++turn) say("привет");  // something in the log
      const Snapshot before = snapshot();

      faults.failWritesAfterBytes(budget);
      c.action();
      faults.clearWriteFaults();
      EXPECT_EQ(snapshot(), before);
      if (dialog) {
        say("как тебя зовут?");
        EXPECT_EQ(lastPaneLine(), " Гомбрик:   Гомбрик.") << "still talking";
      }
      stop();
      restore({});
    }
  }
}

TEST_F(RobustnessTest, LockHeldByAnotherCopyLeavesTheBaseAlone) {
  writeFolderInUse();
  start();
  faults.setLockWait(0ms);
  const std::string base = readFile("Baza.bzk");
  {
    const FileLock otherCopy = lockDataFile((folder / "Baza.bzk").string());
    ASSERT_TRUE(otherCopy.held());
    teach("как тебя зовут", "гомбрик");
    say("как тебя зовут?");
    EXPECT_EQ(lastPaneLine(), " Гомбрик:   Гомбрик.") << "learnt in memory";
    command(kCommandReorder);
    command(kCommandForget);
    teach("кто ты", "бот");
    stop();
    EXPECT_EQ(readFile("Baza.bzk"), base);
  }
  // Once the other copy has let go, teaching writes again.
  start();
  teach("кто ты", "бот");
  stop();
  EXPECT_EQ(sortedRecords(readFile("Baza.bzk")), sortedRecords(base + cp("\r\n!Бот.#Кто ты.")));
}

TEST_F(RobustnessTest, BaseReplacedByAFolderOrADanglingLink) {
  const std::string base = cp("\r\n!Привет!#Привет");
  struct Case {
    const char* what;
    bool replaceAfterStart;
    bool withFolder;
  } cases[] = {
      {"a folder at start", false, true},
      {"a folder put there while running", true, true},
      {"a dangling link at start", false, false},
      {"a dangling link put there while running", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
#ifdef _WIN32
    if (!c.withFolder) continue;  // symbolic links need a privilege on Windows
#endif
    restore({{"Baza.bzk", base}});
    const auto replace = [&] {
      std::filesystem::remove(folder / "Baza.bzk");
      if (c.withFolder) {
        std::filesystem::create_directory(folder / "Baza.bzk");
      } else {
        std::filesystem::create_symlink(folder / "gone.bzk", folder / "Baza.bzk");
      }
    };
    if (!c.replaceAfterStart) replace();
    start();
    EXPECT_EQ(state.recordCount, c.replaceAfterStart ? 1 : 0);
    if (c.replaceAfterStart) replace();
    teach("как тебя зовут", "гомбрик");
    say("как тебя зовут?");
    EXPECT_EQ(lastPaneLine(), " Гомбрик:   Гомбрик.");
    command(kCommandForget);
    command(kCommandReorder);
    stop();
    if (c.withFolder) {
      EXPECT_TRUE(std::filesystem::is_directory(folder / "Baza.bzk"));
      EXPECT_TRUE(std::filesystem::is_empty(folder / "Baza.bzk"));
    } else {
      EXPECT_TRUE(std::filesystem::is_symlink(folder / "Baza.bzk"));
      EXPECT_FALSE(fileExists("gone.bzk")) << "nothing made where the link points";
    }
  }
}

TEST_F(RobustnessTest, BaseBehindALinkKeepsTheLinkAndEveryRecord) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#endif
  const std::string base = cp("\r\n!Привет!#Привет\r\n!Да.#Ну");
  std::filesystem::create_directory(folder / "elsewhere");
  writeFile("elsewhere/Baza.bzk", base);
  std::filesystem::create_symlink(folder / "elsewhere" / "Baza.bzk", folder / "Baza.bzk");
  start();
  teach("как тебя зовут", "гомбрик");
  stop();
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "Baza.bzk"));
  EXPECT_EQ(readFile("elsewhere/Baza.bzk"),
            cp("!Гомбрик.#Как тебя зовут.\r\n!Привет!#Привет\r\n!Да.#Ну"));
}

TEST_F(RobustnessTest, DataFileVanishesWhileTheProgramRuns) {
  const char* names[] = {"Baza.bzk", "Iskluchenie.txt", "Log.txt", "Log_Istoriya.txt", "par.ini"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    restore({});
    writeFolderInUse();
    const std::string base = readFile("Baza.bzk");
    start();
    teach("как тебя зовут", "гомбрик");
    std::filesystem::remove(folder / name);
    teach("кто ты", "бот");
    say("ну привет");
    EXPECT_EQ(lastPaneLine(), " Гомбрик:   Привет!");
    stop();

    std::string expectedBase = base + cp("\r\n!Гомбрик.#Как тебя зовут.\r\n!Бот.#Кто ты.");
    if (name == std::string("Baza.bzk")) expectedBase = cp("\r\n!Бот.#Кто ты.");
    EXPECT_EQ(sortedRecords(readFile("Baza.bzk")), sortedRecords(expectedBase));
    EXPECT_EQ(fileExists("Iskluchenie.txt"), name != std::string("Iskluchenie.txt"))
        << "the stop words are never written";
    EXPECT_TRUE(fileExists("Log.txt"));
    EXPECT_TRUE(readFile("Log_Istoriya.txt").ends_with(cp("\r\nГомбрик:   Привет!\r\n")));
    EXPECT_EQ(readFile("par.ini"), "0");
  }
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)

// Kills the program part-way through its shut-down at every few bytes of
// what it writes: each file it rewrites is then its old self or its new self,
// never half of either, and every taught record is in the base.
TEST_F(RobustnessTest, KilledAnywhereDuringShutDown) {
  writeFolderInUse();
  start();
  teach("как тебя зовут", "гомбрик");
  teach("кто ты", "бот");
  for (int turn = 0; turn < 15; ++turn) say("привет");
  const Snapshot before = snapshot();
  const std::vector<std::string> taught =
      sortedRecords(before.at("Baza.bzk"));  // appended at once, before any shut-down

  EXPECT_EXIT(
      {
        stop();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const Snapshot after = snapshot();
  ASSERT_NE(after.at("Baza.bzk"), before.at("Baza.bzk")) << "the shut-down reorders the base";

  bool killed = true;
  std::size_t kills = 0;
  for (std::size_t budget = 0; killed; budget += 23) {
    SCOPED_TRACE(budget);
    restore(before);
    const auto note = [&](int status) {
      killed = WIFSIGNALED(status);
      return true;
    };
    EXPECT_EXIT(
        {
          faults.crashAfterBytes(budget);
          stop();
          std::_Exit(0);
        },
        note, "");
    kills += killed ? 1 : 0;
    for (const char* name : {"Baza.bzk", "Log.txt", "par.ini"}) {
      const std::string left = readFile(name);
      EXPECT_TRUE(left == before.at(name) || left == after.at(name)) << name;
    }
    EXPECT_EQ(sortedRecords(readFile("Baza.bzk")), taught);
    EXPECT_TRUE(readFile("Log_Istoriya.txt").starts_with(before.at("Log_Istoriya.txt")));
  }
  EXPECT_GT(kills, 10u);
}

// Two copies of the program on one folder, each teaching and reordering at
// the same time as the other: every record either taught is in the base.
TEST_F(RobustnessTest, TwoCopiesOnOneFolderLoseNothing) {
  const std::string base = cp("\r\n!Привет!#Привет\r\n!Хорошо.#Что нового");
  writeFile("Baza.bzk", base);
  constexpr int kTeachings = 60;
  const std::string programFolder = testing::coreName(folder);
  // One copy's run: teaches kTeachings records, reorders after every third.
  const auto runCopy = [&](const std::string& tag) {
    ChatState copyState;
    testing::FakePlatform copyPlatform;
    CZorvanDlg copy(&copyState, &copyPlatform);
    copy.onInitDialog(programFolder);
    for (int i = 0; i < kTeachings; ++i) {
      copyPlatform.inputBox = "q" + tag + std::to_string(i);
      copy.onCommand(kCommandSay);
      copyPlatform.inputBox = "a" + tag + std::to_string(i);
      copy.onCommand(kCommandSay);
      if (i % 3 == 2) copy.onCommand(kCommandReorder);
    }
    copy.onDestroy();
  };

  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    runCopy("b");
    std::_Exit(0);
  }
  runCopy("a");
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::string expected = base;
  for (const char* tag : {"a", "b"}) {
    for (int i = 0; i < kTeachings; ++i) {
      const std::string n = std::to_string(i);
      expected += "\r\n!a" + std::string(tag) + n + ".#q" + tag + n + ".";
    }
  }
  const std::vector<std::string> records = sortedRecords(readFile("Baza.bzk"));
  std::vector<std::string> lost;
  const std::vector<std::string> all = sortedRecords(expected);
  std::set_difference(all.begin(), all.end(), records.begin(), records.end(),
                      std::back_inserter(lost));
  EXPECT_TRUE(lost.empty()) << lost.size() << " records lost, " << lost.front() << " among them";
  EXPECT_EQ(records, all);
  start();
  EXPECT_EQ(state.recordCount, 2 + 2 * kTeachings);
}

#endif

}  // namespace
}  // namespace zorvan
