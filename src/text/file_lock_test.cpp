#include "text/file_lock.h"

#include <gtest/gtest.h>

#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "testing/program_folder_fixture.h"
#include "text/write_faults.h"

namespace zorvan {
namespace {

using namespace std::chrono_literals;

class FileLockTest : public testing::ProgramFolderTest {
 protected:
  ~FileLockTest() override { clearWriteFaults(); }
  std::string base() const { return (folder / "Baza.bzk").string(); }
};

TEST_F(FileLockTest, OneHolderAtATime) {
  writeFile("Baza.bzk", "\r\n!a#b");
  FileLock first = lockDataFile(base(), 0ms);
  ASSERT_TRUE(first.held());
  EXPECT_TRUE(fileExists("Baza.bzk.lock"));
  EXPECT_EQ(readFile("Baza.bzk"), "\r\n!a#b") << "the data file itself is not touched";

  EXPECT_FALSE(lockDataFile(base(), 0ms).held());
  EXPECT_FALSE(lockDataFile(base(), 20ms).held()) << "the wait is bounded";

  // Moving the guard moves the lock; destroying the holder lets go.
  FileLock moved = std::move(first);
  EXPECT_FALSE(first.held());
  EXPECT_TRUE(moved.held());
  EXPECT_FALSE(lockDataFile(base(), 0ms).held());
  moved = FileLock();
  EXPECT_TRUE(lockDataFile(base(), 0ms).held());
}

TEST_F(FileLockTest, LocksOfDifferentFilesDoNotMeet) {
  const FileLock baseLock = lockDataFile(base(), 0ms);
  const FileLock otherLock = lockDataFile((folder / "par.ini").string(), 0ms);
  EXPECT_TRUE(baseLock.held());
  EXPECT_TRUE(otherLock.held());
}

TEST_F(FileLockTest, WaitsForTheHolderToLetGo) {
  auto holder = std::make_unique<FileLock>(lockDataFile(base(), 0ms));
  ASSERT_TRUE(holder->held());
  std::thread release([&] {
    std::this_thread::sleep_for(20ms);
    holder.reset();
  });
  // Far longer than the holder keeps it: only a lock that is never let go
  // could make this fail.
  const FileLock waited = lockDataFile(base(), 60s);
  release.join();
  EXPECT_TRUE(waited.held());
}

TEST_F(FileLockTest, FolderThatCannotBeWritten) {
  failOpensForWriting();
  EXPECT_FALSE(lockDataFile(base(), 0ms).held()) << "no lock file, and none can be made";
  EXPECT_FALSE(fileExists("Baza.bzk.lock"));
  clearWriteFaults();

  { const FileLock made = lockDataFile(base(), 0ms); }
  failOpensForWriting();
  EXPECT_TRUE(lockDataFile(base(), 0ms).held()) << "a lock file already there still locks";
}

TEST_F(FileLockTest, OddThingsInTheLockFilesPlace) {
#ifndef _WIN32
  // A folder can be locked here; on Windows it cannot be opened as a file.
  std::filesystem::create_directory(folder / "Baza.bzk.lock");
  {
    const FileLock onFolder = lockDataFile(base(), 0ms);
    EXPECT_TRUE(onFolder.held());
    EXPECT_FALSE(lockDataFile(base(), 0ms).held());
  }
  std::filesystem::remove(folder / "Baza.bzk.lock");
  // A pipe with no writer would block a plain open for reading forever.
  ASSERT_EQ(mkfifo((folder / "Baza.bzk.lock").c_str(), 0600), 0);
  EXPECT_TRUE(lockDataFile(base(), 0ms).held());
  failOpensForWriting();
  EXPECT_TRUE(lockDataFile(base(), 0ms).held());
#endif
}

}  // namespace
}  // namespace zorvan
