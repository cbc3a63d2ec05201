// The data files in any program folder: whatever its name, shared with other
// people, with files the person protected, links that lead elsewhere, a base
// saved in another encoding, and what a killed run left behind. Nothing the
// person said or taught is lost, and nothing is written outside the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/menu.h"
#include "testing/invariants.h"
#include "testing/program_folder_fixture.h"
#include "text/file_lock.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorvan {
namespace {

using namespace std::chrono_literals;
using testing::cp;
using testing::sortedRecords;

constexpr const char* kUnderstood = " Гомбрик:  Понятно... Запомнил...";
constexpr const char* kNotSaved =
    " Гомбрик:  Понятно... Запомнил, но только до выхода: записать в базу не получилось.";
constexpr const char* kForgotten = " Гомбрик:  Уже забыл...";
constexpr const char* kCannotForget =
    " Гомбрик:  Не могу забыть: мою базу сейчас не получается переписать.";

class DataFilesTest : public testing::ProgramFolderTest {
 protected:
  ~DataFilesTest() override {
    faults.clearWriteFaults();
    faults.setLockWait(kDefaultLockWait);
  }

  // Asks about something new and teaches the answer; returns the bot's reply.
  std::string teach(std::string_view question, std::string_view answer) {
    say(question);
    EXPECT_EQ(state.awaitingAnswer, 1) << question;
    say(answer);
    return lastPaneLine();
  }

  std::filesystem::perms mode(const std::string& name) const {
    return std::filesystem::status(folder / name).permissions();
  }
  void setMode(const std::string& name, std::filesystem::perms perms) {
    std::filesystem::permissions(folder / name, perms);
  }
};

// A folder of any name, on a system that names files in bytes: every file is
// written there and read back at the next start.
TEST_F(DataFilesTest, EveryFileLivesInAFolderOfAnyName) {
  std::string deep;
  while (deep.size() < 3100) deep += std::string(200, 'd') + "/";
  struct Case {
    const char* what;
    std::string name;
  } cases[] = {
      {"letters outside Windows-1251", "Гомбрик café 中文"},
      {"a backslash, an ordinary character here", "back\\slash"},
      {"a path longer than 2999 bytes", deep + "end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder = root / c.name;
    std::filesystem::create_directories(folder);
    writeFile("Baza.bzk", cp("!_PYT_#Где ты"));
    start();
    ASSERT_EQ(state.recordCount, 1) << "the base is read";
    say("где ты");
    // Said in Windows-1251, with "?" for what it cannot hold.
    EXPECT_EQ(lastPaneLine(), " Гомбрик:   " + testing::utf8(cp(testing::coreName(folder))));
    EXPECT_EQ(teach("как тебя зовут", "гомбрик"), kUnderstood);
    command(kCommandLearningMode);
    const int cursor = state.learningCursor;
    ASSERT_GE(cursor, 0);
    stop();

    EXPECT_EQ(sortedRecords(readFile("Baza.bzk")),
              sortedRecords(cp("!_PYT_#Где ты\r\n!Гомбрик.#Как тебя зовут.")));
    const std::string said = cp("Человек:  Как тебя зовут.\r\n");
    EXPECT_NE(readFile("Log.txt").find(said), std::string::npos);
    EXPECT_NE(readFile("Log_Istoriya.txt").find(said), std::string::npos);
    EXPECT_EQ(readFile("par.ini"), std::to_string(cursor));

    start();
    EXPECT_EQ(state.learningCursor, cursor);
    say("как тебя зовут?");
    EXPECT_EQ(lastPaneLine(), " Гомбрик:   Гомбрик.");
    stop();
    const std::string history = readFile("Log_Istoriya.txt");
    EXPECT_EQ(std::count(history.begin(), history.end(), '='), 2 * 57) << "two runs, two blocks";
  }
  folder = root;
}

// The history holds this run's conversation, whatever "Log.txt" holds: here
// a log from an earlier run that cannot be rewritten.
TEST_F(DataFilesTest, HistoryIsThisRunsConversation) {
  writeFile("Baza.bzk", cp("!Здравствуй.#Привет\r\n!До встречи.#Пока"));
  const std::string stale = cp(" Человек:  Прошлый раз.\r\n");
  writeFile("Log.txt", stale);
  setMode("Log.txt", std::filesystem::perms::owner_read);
  const auto converse = [&] {
    start();
    say("привет");
    say("пока");
    stop();
  };
  converse();
  EXPECT_EQ(readFile("Log.txt"), stale);
  const std::string block =
      cp("=========================================================\r\n"
         "Человек:  Привет.\r\n"
         "Гомбрик:   Здравствуй.\r\n"
         "Человек:  Пока.\r\n"
         "Гомбрик:   До встречи.\r\n");
  EXPECT_EQ(readFile("Log_Istoriya.txt"), block);

  // Once "Log.txt" can be written, the block is made of exactly what it holds.
  setMode("Log.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  converse();
  EXPECT_EQ(readFile("Log.txt"), cp(" Человек:  Привет.\r\n Гомбрик:   Здравствуй.\r\n"
                                    " Человек:  Пока.\r\n Гомбрик:   До встречи.\r\n"));
  EXPECT_EQ(readFile("Log_Istoriya.txt"), block + block);
}

// A base the person protected is left exactly as it is by every writer,
// and teaching says it was not saved.
TEST_F(DataFilesTest, ProtectedBaseIsNeverReplaced) {
  const std::string base = cp("\r\n!Привет!#Привет\r\n!Да.#Ну");
  writeFile("Baza.bzk", base);
  start();
  EXPECT_EQ(teach("как тебя зовут", "гомбрик"), kUnderstood);
  const std::string taught = readFile("Baza.bzk");
  setMode("Baza.bzk", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);

  command(kCommandForget);
  EXPECT_EQ(lastPaneLine(), kCannotForget);
  command(kCommandReorder);
  EXPECT_EQ(teach("кто ты", "бот"), kNotSaved);
  command(kCommandForget);
  EXPECT_EQ(lastPaneLine(), kForgotten) << "from memory only";
  stop();
  EXPECT_EQ(readFile("Baza.bzk"), taught);
#ifdef _WIN32
  // Windows keeps only a read-only attribute, which it shows as no write
  // permission for anyone.
  using std::filesystem::perms;
  EXPECT_EQ(mode("Baza.bzk") & (perms::owner_write | perms::group_write | perms::others_write),
            perms::none);
#else
  EXPECT_EQ(mode("Baza.bzk"),
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
#endif
}

// A rewrite keeps the file's permission bits, and, where the system lets it,
// its owner and group.
TEST_F(DataFilesTest, RewriteKeepsModeAndOwner) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps no permission bits, only a read-only attribute";
#endif
  using std::filesystem::perms;
  const perms modes[] = {
      perms::owner_read | perms::owner_write,
      perms::owner_read | perms::owner_write | perms::group_read | perms::group_write,
      perms::owner_all | perms::others_read | perms::others_write};
  for (const perms wanted : modes) {
    SCOPED_TRACE(static_cast<int>(wanted));
    writeFile("Baza.bzk", cp("!a#b"));
    writeFile("Log.txt", "");
    writeFile("par.ini", "3");
    for (const char* name : {"Baza.bzk", "Log.txt", "par.ini"}) setMode(name, wanted);
#ifndef _WIN32
    const bool root = ::geteuid() == 0;
    if (root) {
      for (const char* name : {"Baza.bzk", "Log.txt", "par.ini"}) {
        ASSERT_EQ(::chown((folder / name).c_str(), 65534, 65534), 0);
      }
    }
#endif
    start();
    EXPECT_EQ(teach("как тебя зовут", "гомбрик"), kUnderstood);
    stop();
    for (const char* name : {"Baza.bzk", "Log.txt", "par.ini"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(mode(name), wanted);
#ifndef _WIN32
      struct stat info = {};
      ASSERT_EQ(::stat((folder / name).c_str(), &info), 0);
      if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
      }
#endif
    }
    EXPECT_EQ(readFile("Baza.bzk"), cp("!Гомбрик.#Как тебя зовут.\r\n!a#b")) << "rewritten";
  }
}

// Links that came with the folder and lead elsewhere: the file they lead to
// is never written, and no file is made where a link points; the log, the
// history, the learning position and the base's lock replace their links by
// files of their own.
TEST_F(DataFilesTest, LinksOutOfTheFolderAreNotWrittenThrough) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#endif
  const std::filesystem::path home = root / "home";
  std::filesystem::create_directories(home);
  folder = root / "bot";
  std::filesystem::create_directories(folder);
  const std::string shellStart = "echo hello\n";
  for (const char* name : {".bashrc", ".profile", "notes.txt"}) {
    std::ofstream(home / name, std::ios::binary) << shellStart;
  }
  std::filesystem::create_symlink(home / ".bashrc", folder / "Log.txt");
  std::filesystem::create_symlink(home / ".profile", folder / "Log_Istoriya.txt");
  std::filesystem::create_symlink(home / "notes.txt", folder / "par.ini");
  std::filesystem::create_symlink(home / "made-by-the-bot", folder / "Baza.bzk.lock");
  writeFile("Baza.bzk", cp("!Hi! $(touch x)#Привет"));

  start();
  say("привет");
  EXPECT_EQ(teach("как тебя зовут", "гомбрик"), kUnderstood);
  command(kCommandReorder);
  for (int turn = 0; turn < 15; ++turn) say("привет");
  stop();

  for (const char* name : {".bashrc", ".profile", "notes.txt"}) {
    SCOPED_TRACE(name);
    std::ifstream in(home / name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), shellStart);
  }
  EXPECT_FALSE(std::filesystem::exists(home / "made-by-the-bot"));
  // The log, the history, the learning position and the base's lock are the
  // folder's own: each link gave way to a regular file.
  for (const char* name : {"Log.txt", "Log_Istoriya.txt", "par.ini", "Baza.bzk.lock"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name;
  }
  EXPECT_EQ(sortedRecords(readFile("Baza.bzk")),
            sortedRecords(cp("!Hi! $(touch x)#Привет\r\n!Гомбрик.#Как тебя зовут.")))
      << "the base itself is written, under a lock of its own";
  folder = root;
}

// A base saved by a text editor with a byte-order mark is never touched:
// adding Windows-1251 bytes to it or rewriting it would spoil it for good.
TEST_F(DataFilesTest, BaseWithAByteOrderMarkIsLeftAlone) {
  const std::string bases[] = {
      "\xEF\xBB\xBF!\xD0\x9F\xD1\x80\xD0\xB8#\xD0\x9F\r\n!b#c",  // UTF-8
      std::string("\xFF\xFE!\0a\0#\0b\0", 10),                   // UTF-16, little end first
      std::string("\xFE\xFF\0!\0a\0#\0b", 10),                   // UTF-16, big end first
  };
  for (const std::string& base : bases) {
    SCOPED_TRACE(base.size());
    writeFile("Baza.bzk", base);
    start();
    EXPECT_EQ(teach("как тебя зовут", "гомбрик"), kNotSaved);
    command(kCommandReorder);
    command(kCommandForget);
    EXPECT_EQ(teach("кто ты", "бот"), kNotSaved);
    stop();
    EXPECT_EQ(readFile("Baza.bzk"), base);
  }
}

// Teach X (saved), then Y (not saved), then forget: Y leaves memory, X stays
// in the file and in memory.
TEST_F(DataFilesTest, ForgettingAfterAFailedAppendKeepsTheOlderRecord) {
  start();
  EXPECT_EQ(teach("как тебя зовут", "гомбрик"), kUnderstood);
  const std::string withX = readFile("Baza.bzk");
  faults.failWritesAfterBytes(0);
  EXPECT_EQ(teach("кто ты", "бот"), kNotSaved);
  faults.clearWriteFaults();
  command(kCommandForget);
  EXPECT_EQ(lastPaneLine(), kForgotten);
  EXPECT_EQ(readFile("Baza.bzk"), withX);
  command(kCommandForget);
  EXPECT_EQ(lastPaneLine(),
            " Гомбрик:  Я уже давно забыл, а ты меня после этого ничему не научил.");
  say("кто ты?");
  EXPECT_EQ(state.awaitingAnswer, 1) << "Y has left memory";
  say("");
  say("как тебя зовут?");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Гомбрик.");
  // Taught again, the record is saved and forgotten from the file as usual.
  EXPECT_EQ(teach("кто ты", "бот"), kUnderstood);
  command(kCommandForget);
  EXPECT_EQ(lastPaneLine(), kForgotten);
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Гомбрик.#Как тебя зовут."));
  stop();
}

// When the base cannot be rewritten, forgetting says so, leaves the file,
// and works once the base can be written again.
TEST_F(DataFilesTest, ForgettingThatCannotRewriteSaysSo) {
  struct Case {
    const char* what;
    std::function<void()> fault;
  } cases[] = {
      {"a full disk", [this] { faults.failWritesAfterBytes(0); }},
      {"a folder that cannot be written", [this] { faults.failOpensForWriting(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", cp("!Да.#Ну"));
    start();
    EXPECT_EQ(teach("как тебя зовут", "гомбрик"), kUnderstood);
    const std::string taught = readFile("Baza.bzk");
    c.fault();
    command(kCommandForget);
    faults.clearWriteFaults();
    EXPECT_EQ(lastPaneLine(), kCannotForget);
    EXPECT_EQ(readFile("Baza.bzk"), taught);
    command(kCommandForget);
    EXPECT_EQ(lastPaneLine(), kForgotten);
    EXPECT_EQ(readFile("Baza.bzk"), cp("!Да.#Ну"));
    stop();
  }
  // Another copy holding the base's lock.
  start();
  EXPECT_EQ(teach("кто ты", "бот"), kUnderstood);
  faults.setLockWait(0ms);
  {
    const FileLock otherCopy = lockDataFile((folder / "Baza.bzk").string());
    ASSERT_TRUE(otherCopy.held());
    command(kCommandForget);
    EXPECT_EQ(lastPaneLine(), kCannotForget);
  }
  command(kCommandForget);
  EXPECT_EQ(lastPaneLine(), kForgotten);
  stop();
}

// Temporary files of a killed rewrite are removed at the next start once
// they are old; a young one may be another running copy's and stays, and so
// does every name the rewrite does not make.
TEST_F(DataFilesTest, OldTemporaryFilesOfAKilledRunAreRemoved) {
  const auto old = std::filesystem::file_time_type::clock::now() - 1h;
  struct Case {
    const char* name;
    bool old;
    bool removed;
  } cases[] = {
      {"Baza.bzk.0123456789abcdef.tmp", true, true},
      {"Log.txt.fedcba9876543210.tmp", true, true},
      {"par.ini.00000000000000ff.tmp", true, true},
      {"Log_Istoriya.txt.0000000000000001.tmp", true, true},
      {"Baza.bzk.0123456789abcdef.tmp.keep", true, false},
      // Not a name the rewrite makes (capital hexadecimal digits); distinct
      // from the names above on a file system that ignores case.
      {"Baza.bzk.ABCDEF0123456789.tmp", true, false},
      {"Baza.bzk.tmp", true, false},
      {"notes.0123456789abcdef.tmp", true, false},
      {"Iskluchenie.txt.0123456789abcdef.tmp", true, false},
      {"Baza.bzk.1111111111111111.tmp", false, false},
  };
  for (const Case& c : cases) {
    writeFile(c.name, "!half a base");
    if (c.old) std::filesystem::last_write_time(folder / c.name, old);
  }
  start();
  for (const Case& c : cases) EXPECT_EQ(fileExists(c.name), !c.removed) << c.name;
  stop();
}

#if !defined(_WIN32)

// Runs body in a child process as the unprivileged user 65534; returns
// whether it ended well.
bool runAsAnotherPerson(const std::function<bool()>& body) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const gid_t nobody = 65534;
    const bool ok = setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
                    setresuid(nobody, nobody, nobody) == 0 && body();
    std::_Exit(ok ? 0 : 1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A folder owned by someone else, holding data files the person may write:
// every file is written, in place where the folder does not let the person
// make or replace a file, and each file keeps its owner.
TEST_F(DataFilesTest, SharedFolderWithFilesThePersonMayWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another person";
  using std::filesystem::perms;
  struct Case {
    const char* what;
    perms folderMode;
  } cases[] = {
      {"a folder the person may not write", perms::owner_all | perms::group_read |
                                                perms::group_exec | perms::others_read |
                                                perms::others_exec},
      {"a folder anyone may write, where only a file's owner may replace it",
       perms::all | perms::sticky_bit},
  };
  const char* names[] = {"Baza.bzk", "Log.txt", "Log_Istoriya.txt", "par.ini"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder = root / c.what;
    std::filesystem::create_directories(folder);
    writeFile("Baza.bzk", cp("!Привет!#Привет"));
    writeFile("Log.txt", cp(" Человек:  Прошлый раз.\r\n"));
    writeFile("Log_Istoriya.txt", "");
    writeFile("par.ini", "-1");
    for (const char* name : names) {
      setMode(name, perms::owner_read | perms::owner_write | perms::group_read |
                        perms::group_write | perms::others_read | perms::others_write);
    }
    std::filesystem::permissions(folder, c.folderMode);
    const auto run = [&] {
      ChatState person;
      testing::FakePlatform screen;
      CZorvanDlg dialog(&person, &screen);
      dialog.onInitDialog(testing::coreName(folder));
      const auto say = [&](const char* phrase) {
        screen.inputBox = cp(phrase);
        dialog.onCommand(kCommandSay);
      };
      say("как тебя зовут");
      say("гомбрик");
      const bool saved = person.displayText.ends_with(cp("Понятно... Запомнил...\n"));
      dialog.onCommand(kCommandLearningMode);
      dialog.onCommand(kCommandLearningMode);
      dialog.onDestroy();
      return saved;
    };
    ASSERT_TRUE(runAsAnotherPerson(run)) << "teaching was saved";

    EXPECT_EQ(sortedRecords(readFile("Baza.bzk")),
              sortedRecords(cp("!Привет!#Привет\r\n!Гомбрик.#Как тебя зовут.")));
    EXPECT_NE(readFile("Log.txt").find(cp("Человек:  Как тебя зовут.")), std::string::npos);
    EXPECT_NE(readFile("Log_Istoriya.txt").find(cp("Человек:  Как тебя зовут.")),
              std::string::npos);
    EXPECT_EQ(readFile("par.ini"), "0");
    for (const char* name : names) {
      struct stat info = {};
      ASSERT_EQ(::stat((folder / name).c_str(), &info), 0);
      EXPECT_EQ(info.st_uid, 0u) << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    }
  }
  folder = root;
}

// Two copies closing at the same moment: each conversation is in the
// history once.
TEST_F(DataFilesTest, TwoCopiesClosingTogetherEachInTheHistoryOnce) {
  constexpr int kTries = 15;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    SCOPED_TRACE(attempt);
    std::filesystem::remove(folder / "Log_Istoriya.txt");
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> copies;
    for (const char* phrase : {"первый", "второй"}) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ChatState copyState;
        testing::FakePlatform copyPlatform;
        CZorvanDlg copy(&copyState, &copyPlatform);
        copy.onInitDialog(testing::coreName(folder));
        for (int turn = 0; turn < 5; ++turn) {
          copyPlatform.inputBox = cp(phrase);
          copy.onCommand(kCommandSay);
        }
        char byte;
        close(go[1]);
        const bool released = read(go[0], &byte, 1) == 0;  // both close at once
        copy.onDestroy();
        std::_Exit(released ? 0 : 1);
      }
      copies.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    for (const pid_t child : copies) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string history = readFile("Log_Istoriya.txt");
    for (const char* phrase : {"Первый.", "Второй."}) {
      const std::string line = cp("Человек:  ") + cp(phrase) + "\r\n";
      std::size_t count = 0;
      for (std::size_t at = history.find(line); at != std::string::npos;
           at = history.find(line, at + 1)) {
        ++count;
      }
      EXPECT_EQ(count, 5u) << phrase;
    }
    EXPECT_EQ(std::count(history.begin(), history.end(), '='), 2 * 57);
  }
}

// Two program folders sharing one base through links, one reordering slowly
// while the other teaches: they take the same lock, so nothing confirmed is
// lost.
TEST_F(DataFilesTest, FoldersSharingABaseThroughLinksLoseNothing) {
  const std::filesystem::path a = root / "a";
  const std::filesystem::path b = root / "b";
  std::filesystem::create_directories(a);
  std::filesystem::create_directories(b);
  folder = a;
  writeFile("Baza.bzk", cp("!Привет!#Привет"));
  std::filesystem::create_symlink(a / "Baza.bzk", b / "Baza.bzk");
  folder = root;

  int started[2];
  ASSERT_EQ(pipe(started), 0);
  const pid_t slow = fork();
  ASSERT_GE(slow, 0);
  if (slow == 0) {
    ChatState aState;
    testing::FakePlatform aPlatform;
    CZorvanDlg copyA(&aState, &aPlatform);
    copyA.onInitDialog(a.string());
    aPlatform.inputBox = "qa";
    copyA.onCommand(kCommandSay);
    aPlatform.inputBox = "aa";
    copyA.onCommand(kCommandSay);
    faults.delayFlushes(1000ms);  // a slow disk: the reorder holds the base that long
    close(started[0]);
    [[maybe_unused]] const auto ignored = write(started[1], "x", 1);
    copyA.onCommand(kCommandReorder);
    std::_Exit(0);
  }
  close(started[1]);
  char byte;
  ASSERT_EQ(read(started[0], &byte, 1), 1);
  close(started[0]);
  std::this_thread::sleep_for(100ms);  // A is reading or writing the base now

  ChatState bState;
  testing::FakePlatform bPlatform;
  CZorvanDlg copyB(&bState, &bPlatform);
  copyB.onInitDialog(b.string());
  std::vector<std::string> confirmed;
  for (int i = 0; i < 5; ++i) {
    bPlatform.inputBox = "qb" + std::to_string(i);
    copyB.onCommand(kCommandSay);
    bPlatform.inputBox = "ab" + std::to_string(i);
    copyB.onCommand(kCommandSay);
    if (bState.displayText.ends_with(cp("Понятно... Запомнил...\n"))) {
      confirmed.push_back("ab" + std::to_string(i) + ".#qb" + std::to_string(i) + ".");
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(slow, &status, 0), slow);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(confirmed.size(), 5u) << "B waited for A instead of giving up";

  folder = a;
  const std::vector<std::string> records = sortedRecords(readFile("Baza.bzk"));
  folder = root;
  std::size_t lost = 0;
  for (const std::string& record : confirmed) {
    if (std::find(records.begin(), records.end(), record) == records.end()) ++lost;
  }
  EXPECT_EQ(lost, 0u) << "records confirmed by B and then lost";
  EXPECT_NE(std::find(records.begin(), records.end(), "aa.#qa."), records.end());
  EXPECT_TRUE(std::filesystem::is_symlink(b / "Baza.bzk"));
  EXPECT_FALSE(std::filesystem::exists(b / "Baza.bzk.lock")) << "the lock is beside the base";
}

#endif

}  // namespace
}  // namespace zorvan
