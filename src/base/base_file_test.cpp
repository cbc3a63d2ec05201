#include "base/base_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/folder_fixture.h"
#include "text/file_lock.h"
#include "text/host_file.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorvan {
namespace {

using testing::cp;
using testing::FolderTest;

class BaseFileTest : public FolderTest {
 protected:
  ~BaseFileTest() override { faults.clearWriteFaults(); }

  // Hands the records read to seen and returns the given fault from change.
  BaseFault change(BaseFault answer, std::vector<std::string>* seen,
                   const BaseLimits& limits = {}) {
    return changeBaseRecords(path("Baza.bzk"), limits, [&](std::vector<std::string>* records) {
      *seen = *records;
      if (answer == BaseFault::none) records->push_back("new#n");
      return answer;
    });
  }
};

TEST_F(BaseFileTest, ChangedRecordsAreWrittenBackOrTheFileIsLeftAsItIs) {
  struct Case {
    const char* what;
    std::string before;
    BaseFault answer;
    BaseFault result;
    std::vector<std::string> seen;
    std::string after;
  } cases[] = {
      {"appended base, blank lines, other markers",
       "\r\n!a#b\r\n\r\n?c#d",
       BaseFault::none,
       BaseFault::none,
       {"a#b", "c#d"},
       "!a#b\r\n!c#d\r\n!new#n"},
      {"change refused",
       "!a#b",
       BaseFault::changedMeanwhile,
       BaseFault::changedMeanwhile,
       {"a#b"},
       "!a#b"},
      {"byte-order mark",
       "\xEF\xBB\xBF!a#b",
       BaseFault::none,
       BaseFault::byteOrderMark,
       {},
       "\xEF\xBB\xBF!a#b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", c.before);
    std::vector<std::string> seen;
    EXPECT_EQ(change(c.answer, &seen), c.result);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(readFile("Baza.bzk"), c.after);
  }
}

TEST_F(BaseFileTest, MissingBaseIsCreatedOnlyForRecords) {
  std::vector<std::string> seen;
  EXPECT_EQ(changeBaseRecords(path("Baza.bzk"), {},
                              [](std::vector<std::string>*) { return BaseFault::none; }),
            BaseFault::none);
  EXPECT_FALSE(fileExists("Baza.bzk"));
  EXPECT_EQ(change(BaseFault::none, &seen), BaseFault::none);
  EXPECT_EQ(readFile("Baza.bzk"), "!new#n");
}

TEST_F(BaseFileTest, LargerThanTheLimitsIsNeitherReadNorChanged) {
  writeFile("Baza.bzk", "!a#b\r\n!c#d\r\n!e#f");
  std::vector<std::string> seen;
  EXPECT_EQ(change(BaseFault::none, &seen, {.fileBytes = 8, .records = 100}), BaseFault::tooLarge);
  EXPECT_EQ(change(BaseFault::none, &seen, {.fileBytes = 100, .records = 2}), BaseFault::tooLarge);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(readFile("Baza.bzk"), "!a#b\r\n!c#d\r\n!e#f");
}

TEST_F(BaseFileTest, ReadOnlyAndBusyBasesAreLeftAlone) {
  faults.useMovingClock();  // the lock wait runs out at once
  writeFile("Baza.bzk", "!a#b");
  std::vector<std::string> seen;
  {
    const FileLock other = lockDataFile((folder / "Baza.bzk").string());
    ASSERT_TRUE(other.held());
    EXPECT_EQ(changeBaseRecords(path("Baza.bzk"), {},
                                [](std::vector<std::string>*) { return BaseFault::none; }),
              BaseFault::busy);
  }
  std::filesystem::permissions(folder / "Baza.bzk", std::filesystem::perms::owner_read);
  if (!host::mayWrite(folder / "Baza.bzk")) {
    EXPECT_EQ(change(BaseFault::none, &seen), BaseFault::readOnly);
    EXPECT_EQ(readFile("Baza.bzk"), "!a#b");
  }
  EXPECT_EQ(readBaseRecords(path("Baza.bzk"), {}, &seen), BaseFault::none);
  EXPECT_EQ(seen, std::vector<std::string>{"a#b"});
  std::filesystem::permissions(folder / "Baza.bzk", std::filesystem::perms::owner_all);
}

// A folder that lets the person write the base but make no file beside it
// (a folder shared with other people, simulated here so that it holds for
// an administrator too). Without a lock file, or without room for the
// temporary file of a safe rewrite, the base is read and never changed, and
// the fault says which; teaching's one-write append is the only change left.
TEST_F(BaseFileTest, WithoutALockOrASafeRewriteTheBaseIsOnlyRead) {
  struct Case {
    const char* what;
    bool lockFileThere;
    void (testing::FaultyFileSystem::*fault)();
    BaseFault result;
  } cases[] = {
      {"no lock file, none can be made", false, &testing::FaultyFileSystem::failFileCreation,
       BaseFault::noLock},
      {"a folder that cannot be written at all", false,
       &testing::FaultyFileSystem::failOpensForWriting, BaseFault::noLock},
      {"a lock file, but no temporary file", true, &testing::FaultyFileSystem::failFileCreation,
       BaseFault::noSafeRewrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder / "Baza.bzk.lock");
    if (c.lockFileThere) writeFile("Baza.bzk.lock", "");
    writeFile("Baza.bzk", "!a#b\r\n!c#d");
    (faults.*c.fault)();
    std::vector<std::string> seen;
    EXPECT_EQ(readBaseRecords(path("Baza.bzk"), {}, &seen), c.result);
    EXPECT_EQ(seen, (std::vector<std::string>{"a#b", "c#d"})) << "read all the same";
    bool changeCalled = false;
    EXPECT_EQ(changeBaseRecords(path("Baza.bzk"), {},
                                [&](std::vector<std::string>* records) {
                                  changeCalled = true;
                                  records->pop_back();
                                  return BaseFault::none;
                                }),
              c.result);
    EXPECT_EQ(changeCalled, c.result == BaseFault::noSafeRewrite) << "read under the lock";
    faults.clearWriteFaults();
    EXPECT_EQ(readFile("Baza.bzk"), "!a#b\r\n!c#d");
    EXPECT_EQ(fileExists("Baza.bzk.lock"), c.lockFileThere);
    EXPECT_EQ(folderListing().size(), c.lockFileThere ? 2u : 1u) << "no temporary file left";
  }
  // A missing base that stays empty is no change: nothing to refuse.
  std::filesystem::remove(folder / "Baza.bzk");
  std::filesystem::remove(folder / "Baza.bzk.lock");
  faults.failFileCreation();
  EXPECT_EQ(changeBaseRecords(path("Baza.bzk"), {},
                              [](std::vector<std::string>*) { return BaseFault::none; }),
            BaseFault::none);
  std::vector<std::string> seen;
  EXPECT_EQ(change(BaseFault::none, &seen), BaseFault::noLock);
  faults.clearWriteFaults();
  EXPECT_FALSE(fileExists("Baza.bzk"));
}

#ifndef _WIN32

// Changing the base, killed at every moment between two steps that change
// a file: the base reads as the old records or the new ones, each whole, in
// a folder that holds the temporary file and in one that does not (where
// the base is left as it is, never written in place).
TEST_F(BaseFileTest, KilledAtAnyPointOfAChangeLeavesOldOrNewRecords) {
  const std::string oldText = "!first record#q1\r\n!second record#q2\r\n!third#q3";
  const std::vector<std::string> oldRecords = {"first record#q1", "second record#q2", "third#q3"};
  const std::vector<std::string> newRecords = {"second record#q2", "first#q1"};
  struct Case {
    const char* what;
    bool temporaryFiles;
  } cases[] = {{"a folder that holds the temporary file", true},
               {"a folder that holds no new file", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk.lock", "");
    for (std::size_t point = 0;; ++point) {
      SCOPED_TRACE(point);
      ASSERT_LT(point, 10u) << "a kill point that is passed again and again";
      writeFile("Baza.bzk", oldText);
      // A killed rewrite may leave its temporary file; it is never the base.
      // (Every child draws the same name for it, from the same random state.)
      for (const std::string& name : folderListing()) {
        if (name != "Baza.bzk" && name != "Baza.bzk.lock") {
          EXPECT_TRUE(name.ends_with(".tmp")) << name;
          std::filesystem::remove(folder / name);
        }
      }
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        if (!c.temporaryFiles) faults.failFileCreation();
        faults.crashAtKillPoint(point);
        const BaseFault fault =
            changeBaseRecords(path("Baza.bzk"), {}, [](std::vector<std::string>* records) {
              *records = {"second record#q2", "first#q1"};
              return BaseFault::none;
            });
        std::_Exit(static_cast<int>(fault));
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      std::vector<std::string> left;
      EXPECT_EQ(peekBaseRecords(path("Baza.bzk"), {}, &left), BaseFault::none);
      EXPECT_TRUE(left == oldRecords || left == newRecords) << readFile("Baza.bzk");
      if (WIFSIGNALED(status)) continue;
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status),
                static_cast<int>(c.temporaryFiles ? BaseFault::none : BaseFault::noSafeRewrite));
      EXPECT_EQ(left, c.temporaryFiles ? newRecords : oldRecords);
      EXPECT_GE(point, c.temporaryFiles ? 3u : 0u) << "killed after the write, flush and rename";
      EXPECT_EQ(folderListing(), (std::vector<std::string>{"Baza.bzk", "Baza.bzk.lock"}));
      break;
    }
  }
}

// A folder of another person's that the person may not write, holding a
// base they may write: the real thing, for a person who is not an
// administrator (an administrator tests it as the unprivileged user 65534).
TEST_F(BaseFileTest, FolderThePersonMayNotChangeLeavesTheBaseReadOnly) {
  const bool administrator = ::geteuid() == 0;
  using std::filesystem::perms;
  const perms readOnly = perms::owner_read | perms::owner_exec | perms::group_read |
                         perms::group_exec | perms::others_read | perms::others_exec;
  struct Case {
    const char* what;
    perms folderMode;
    bool lockFileBefore;
    bool lockFileAfter;
    BaseFault result;
  } cases[] = {
      {"no lock file", readOnly, false, false, BaseFault::noLock},
      {"a lock file there", readOnly, true, true, BaseFault::noSafeRewrite},
      // Only an administrator can make a folder like this for another person.
      {"a folder anyone may write, where only a file's owner may replace it",
       perms::all | perms::sticky_bit, false, true, BaseFault::noSafeRewrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!administrator && (c.folderMode & perms::sticky_bit) != perms::none) continue;
    folder = root / c.what;
    std::filesystem::create_directories(folder);
    writeFile("Baza.bzk", "!a#b\r\n!c#d");
    if (c.lockFileBefore) writeFile("Baza.bzk.lock", "");
    std::filesystem::permissions(folder / "Baza.bzk", perms::all);
    std::filesystem::permissions(folder, c.folderMode);
    const auto tryChanging = [&] {
      std::vector<std::string> seen;
      const bool read = readBaseRecords(path("Baza.bzk"), {}, &seen) == c.result &&
                        seen == std::vector<std::string>{"a#b", "c#d"};
      const bool changed =
          changeBaseRecords(path("Baza.bzk"), {}, [](std::vector<std::string>* records) {
            records->pop_back();
            return BaseFault::none;
          }) == c.result;
      return read && changed;
    };
    if (administrator) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const gid_t nobody = 65534;
        const bool ok = setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
                        setresuid(nobody, nobody, nobody) == 0 && tryChanging();
        std::_Exit(ok ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as user 65534";
    } else {
      EXPECT_TRUE(tryChanging());
    }
    std::filesystem::permissions(folder, perms::owner_all);
    EXPECT_EQ(readFile("Baza.bzk"), "!a#b\r\n!c#d");
    EXPECT_EQ(fileExists("Baza.bzk.lock"), c.lockFileAfter);
    for (const std::string& name : folderListing()) {
      EXPECT_FALSE(name.ends_with(".tmp")) << name;
    }
  }
  folder = root;
}

#endif

TEST(BaseFaultText, EveryFaultIsExplained) {
  EXPECT_TRUE(baseFaultText(BaseFault::none).empty());
  for (BaseFault fault : {BaseFault::busy, BaseFault::readOnly, BaseFault::byteOrderMark,
                          BaseFault::tooLarge, BaseFault::unreadable, BaseFault::changedMeanwhile,
                          BaseFault::notWritten, BaseFault::noLock, BaseFault::noSafeRewrite}) {
    EXPECT_FALSE(baseFaultText(fault).empty());
  }
}

}  // namespace
}  // namespace zorvan
