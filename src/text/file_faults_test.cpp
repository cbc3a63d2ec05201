// The file layer under faults: a folder that cannot be written, links in a
// data file's place, and a process killed in the middle of a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

#include "testing/folder_fixture.h"
#include "text/file_lock.h"
#include "text/marked_lines.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorvan {
namespace {

class FileFaultsTest : public testing::FolderTest {
 protected:
  ~FileFaultsTest() override { faults.clearWriteFaults(); }
};

TEST_F(FileFaultsTest, FolderThatCannotBeWrittenIsLeftAsItWas) {
  writeFile("Baza.bzk", "\r\n!a#b");
  faults.failOpensForWriting();
  EXPECT_FALSE(appendTextFile(path("Baza.bzk"), "\n!c#d"));
  EXPECT_FALSE(appendTextFile(path("new.txt"), "x"));
  EXPECT_FALSE(rewriteFile(path("Baza.bzk"), "!c#d", Durability::flushToDisk));
  EXPECT_FALSE(rewriteFile(path("par.ini"), "5", Durability::skipFlush));
  std::string text;
  EXPECT_EQ(readTextFile(path("Baza.bzk"), &text), FileStatus::ok) << "reading still works";
  EXPECT_EQ(text, "\n!a#b");
  faults.clearWriteFaults();
  EXPECT_EQ(readFile("Baza.bzk"), "\r\n!a#b");
  EXPECT_EQ(folderListing(), std::vector<std::string>{"Baza.bzk"});
}

// A folder that holds files the person may write but lets none be made: a
// rewrite goes in place, to exactly the new bytes, longer or shorter; an
// append adds to a file that is there and makes none.
TEST_F(FileFaultsTest, FolderThatLetsNoFileBeMadeIsWrittenInPlace) {
  for (const char* text : {"!a longer text#q1\n!second#q2", "!a#b", ""}) {
    SCOPED_TRACE(text);
    writeFile("Baza.bzk", "!first#q1\r\n!second#q2");
    faults.failFileCreation();
    EXPECT_TRUE(rewriteFile(path("Baza.bzk"), text, Durability::flushToDisk));
    EXPECT_TRUE(appendTextFile(path("Baza.bzk"), "\n!c#d"));
    EXPECT_FALSE(appendTextFile(path("new.txt"), "x"));
    EXPECT_FALSE(rewriteFile(path("par.ini"), "5", Durability::skipFlush));
    faults.clearWriteFaults();
    EXPECT_EQ(readFile("Baza.bzk"), toDiskText(std::string(text) + "\n!c#d"));
    EXPECT_EQ(folderListing(), std::vector<std::string>{"Baza.bzk"});
  }
}

TEST_F(FileFaultsTest, LinkIsWrittenThroughOnlyToAFileOfTheSameName) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#endif
  std::filesystem::create_directories(folder / "shared");
  std::filesystem::create_directories(folder / "home");
  struct Case {
    const char* linkTo;  // relative to the folder
    bool writtenThrough;
  } cases[] = {
      {"shared/Baza.bzk", true},  // a base shared by several program folders
      {"real.bzk", false},
      {"home/.bashrc", false},
      {"shared", false},  // a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkTo);
    std::filesystem::remove(folder / "Baza.bzk");
    if (c.linkTo != std::string("shared")) writeFile(c.linkTo, "!old");
    std::filesystem::create_symlink(folder / c.linkTo, folder / "Baza.bzk");
    EXPECT_EQ(rewriteFile(path("Baza.bzk"), "!new", Durability::flushToDisk), c.writtenThrough);
    EXPECT_EQ(appendTextFile(path("Baza.bzk"), "\n!more"), c.writtenThrough);
    EXPECT_EQ(lockDataFile(path("Baza.bzk"), std::chrono::milliseconds(0)).held(),
              c.writtenThrough);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Baza.bzk"));
    if (c.linkTo != std::string("shared")) {
      EXPECT_EQ(readFile(c.linkTo), c.writtenThrough ? "!new\r\n!more" : "!old");
    }
    EXPECT_EQ(fileExists(std::string(c.linkTo) + ".lock"), c.writtenThrough)
        << "the lock beside the file written";
    EXPECT_FALSE(fileExists("Baza.bzk.lock")) << "no lock beside the link";
    std::string text;
    EXPECT_EQ(readTextFile(path("Baza.bzk"), &text),
              c.linkTo == std::string("shared") ? FileStatus::failed : FileStatus::ok)
        << "read through the link all the same";
  }
}

TEST_F(FileFaultsTest, LinkThatLeadsNowhereIsNeitherFollowedNorReplaced) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#endif
  std::filesystem::create_symlink(folder / "gone.bzk", folder / "Baza.bzk");
  std::string text = "junk";
  EXPECT_EQ(readTextFile(path("Baza.bzk"), &text), FileStatus::missing);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(appendTextFile(path("Baza.bzk"), "\n!a#b"));
  EXPECT_FALSE(rewriteFile(path("Baza.bzk"), "!a#b", Durability::flushToDisk));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "Baza.bzk"));
  EXPECT_FALSE(fileExists("gone.bzk"));
  EXPECT_EQ(folderListing(), std::vector<std::string>{"Baza.bzk"});
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)

TEST_F(FileFaultsTest, KilledDuringARewriteLeavesTheOldFileOrTheNew) {
  const std::string oldText = "!first record#q1\r\n!second#q2";
  const std::string newText = "!a longer first record#q1\n!second#q2\n!third#q3";
  const std::size_t newSize = toDiskText(newText).size();
  const std::size_t crashPoints[] = {0, 1, 17, newSize / 2, newSize - 1, newSize};
  for (std::size_t at : crashPoints) {
    SCOPED_TRACE(at);
    writeFile("Baza.bzk", oldText);
    // Killed before the whole text is written; past that point, no crash.
    const auto endedAsExpected = [&](int status) {
      return at < newSize ? ::testing::KilledBySignal(SIGKILL)(status)
                          : ::testing::ExitedWithCode(0)(status);
    };
    EXPECT_EXIT(
        {
          faults.crashAfterBytes(at);
          rewriteFile(path("Baza.bzk"), newText, Durability::flushToDisk);
          std::_Exit(0);
        },
        endedAsExpected, "");
    const std::string left = readFile("Baza.bzk");
    EXPECT_EQ(left, at < newSize ? oldText : toDiskText(newText));
    // A killed rewrite may leave its temporary file; it is never the data file.
    for (const std::string& name : folderListing()) {
      if (name != "Baza.bzk") {
        EXPECT_TRUE(name.ends_with(".tmp")) << name;
      }
      std::filesystem::remove(folder / name);
    }
  }
}

TEST_F(FileFaultsTest, KilledDuringAnAppendKeepsEveryEarlierRecord) {
  const std::string oldText = "\r\n!a#b\r\n!c#d";
  for (std::size_t at : {0, 1, 2, 5}) {
    SCOPED_TRACE(at);
    writeFile("Baza.bzk", oldText);
    EXPECT_EXIT(
        {
          faults.crashAfterBytes(at);
          appendTextFile(path("Baza.bzk"), "\n!a new record#question");
          std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(readFile("Baza.bzk").starts_with(oldText));
  }
}

// A record of 6 KB appended again and again by a process killed at a moment
// of chance: the file holds whole records only, the last one included.
TEST_F(FileFaultsTest, KilledWhileAppendingALongRecordLeavesItWholeOrAbsent) {
  const std::string record = "!" + std::string(6 * 1024, 'x') + "#question";
  std::mt19937 random(20261215);
  std::size_t recordsSeen = 0;
  for (int attempt = 0; attempt < 40; ++attempt) {
    SCOPED_TRACE(attempt);
    std::filesystem::remove(folder / "Baza.bzk");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < 300; ++i) {
        appendTextFile(path("Baza.bzk"), "\n" + record, AppendKind::wholeOrNone);
      }
      for (;;) pause();
    }
    // Once the first record is in, at a moment of chance among the next ones.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fileExists("Baza.bzk") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string text = readFile("Baza.bzk");
    if (text == "<missing>") continue;
    EXPECT_EQ(text.size() % (record.size() + 2), 0u)
        << "a record cut short: " << text.size() << " bytes, " << text.size() / (record.size() + 2)
        << " whole records";
    const std::vector<std::string> lines = splitMarkedLines(fromDiskText(text), kWholeLines);
    for (const std::string& line : lines) {
      if ("!" + line != record) {
        ADD_FAILURE() << "a damaged record of " << line.size() << " bytes";
        break;
      }
    }
    recordsSeen += lines.size();
  }
  EXPECT_GT(recordsSeen, 0u);
}

// Runs write in a child process, as a copy of the program that may be
// killed in it; whether it was (else it ran to its end).
bool killedIn(const std::function<void()>& write) {
  const pid_t child = fork();
  if (child == 0) {
    write();
    std::_Exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "no child process";
    return false;
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return false;
}

// A folder that holds the data file but lets no file be made beside it: the
// file is written in place. Killed at any moment of that, it reads as the
// old records or the new ones, each whole: never the new text followed by
// the old one's end, nor the old one followed by room reserved for the new.
TEST_F(FileFaultsTest, KilledAtAnyPointOfAnInPlaceRewriteLeavesOldOrNewRecords) {
  const std::string oldText = "!first record#q1\n!second record#q2\n!third#q3";
  const struct Case {
    const char* what;
    std::string newText;
  } cases[] = {
      {"the last record dropped", "!first record#q1\n!second record#q2"},
      {"shorter records", "!first#q1\n!third#q3"},
      {"one byte shorter", "!first record#q1\n!second record#q2\n!third#q"},
      {"as long", "!first record#q1\n!second record#q2\n!THIRD#q3"},
      {"longer", "!first record#q1\n!second record#q2\n!third#q3\n!fourth#q4"},
      {"nothing left", ""},
  };
  const auto records = [](std::string_view disk) {
    return splitMarkedLines(fromDiskText(disk), kWholeLines);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto check = [&](const std::function<void()>& fault) {
      writeFile("Baza.bzk", toDiskText(oldText));
      const bool killed = killedIn([&] {
        faults.failFileCreation();
        fault();
        rewriteFile(path("Baza.bzk"), c.newText, Durability::flushToDisk);
      });
      const std::string left = readFile("Baza.bzk");
      EXPECT_TRUE(records(left) == records(oldText) || records(left) == records(c.newText))
          << "left: " << left;
      if (!killed) {
        EXPECT_EQ(left, toDiskText(c.newText)) << "the file cut to the new text";
      }
      EXPECT_EQ(folderListing(), std::vector<std::string>{"Baza.bzk"}) << "written in place";
      return killed;
    };
    std::size_t point = 0;
    while (check([this, point] { faults.crashAtKillPoint(point); })) {
      ++point;
      ASSERT_LT(point, 10u) << "a kill point that is passed again and again";
    }
    EXPECT_GE(point, 2u) << "killed after the write and after the flush at least";
    const std::size_t written = std::max(oldText.size(), c.newText.size()) + 2;
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, written / 2, written}) {
      SCOPED_TRACE(at);
      check([this, at] { faults.crashAfterBytes(at); });
    }
  }
}

// A write torn by the kill, its first bytes on disk: a rewrite tears only
// its temporary file, never the data file.
TEST_F(FileFaultsTest, ATornWriteOfARewriteLeavesTheOldFile) {
  const std::string oldText = "!first record#q1\r\n!second#q2";
  const std::string newText = "!a longer first record#q1\n!second#q2\n!third#q3";
  const std::size_t newSize = toDiskText(newText).size();
  for (std::size_t at : {std::size_t{1}, newSize / 2, newSize - 1}) {
    SCOPED_TRACE(at);
    writeFile("Baza.bzk", oldText);
    EXPECT_TRUE(killedIn([&] {
      faults.tearWritesAfterBytes(at);
      rewriteFile(path("Baza.bzk"), newText, Durability::flushToDisk);
    }));
    EXPECT_EQ(readFile("Baza.bzk"), oldText);
    const std::vector<std::string> names = folderListing();
    ASSERT_EQ(names.size(), 2u) << "the torn temporary file is left";
    for (const std::string& name : names) {
      if (name == "Baza.bzk") continue;
      EXPECT_TRUE(name.ends_with(".tmp")) << name;
      EXPECT_EQ(readFile(name), toDiskText(newText).substr(0, at)) << "torn at the point";
      std::filesystem::remove(folder / name);
    }
  }
}

#endif

}  // namespace
}  // namespace zorvan
