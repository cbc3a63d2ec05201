#include "text/file_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "testing/folder_fixture.h"

namespace zorvan {
namespace {

using namespace std::chrono_literals;

class FileLockTest : public testing::FolderTest {
 protected:
  ~FileLockTest() override { faults.clearWriteFaults(); }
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

// The wait is measured and slept on the file system's clock: a lock held
// elsewhere all along is given up as busy after exactly the usual wait.
TEST_F(FileLockTest, GivesUpAfterTheWholeWaitOnTheFileSystemsClock) {
  writeFile("Baza.bzk", "!a#b");
  faults.useMovingClock();
  faults.holdLocksElsewhere();
  const auto began = faults.now();
  const FileLock none = lockDataFile(base());
  EXPECT_FALSE(none.held());
  EXPECT_TRUE(none.busy());
  EXPECT_EQ(faults.now() - began, kDefaultLockWait) << "the whole wait, and no longer";
  faults.clearWriteFaults();
  EXPECT_TRUE(lockDataFile(base(), 0ms).held());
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
  faults.failOpensForWriting();
  EXPECT_FALSE(lockDataFile(base(), 0ms).held()) << "no lock file, and none can be made";
  EXPECT_FALSE(fileExists("Baza.bzk.lock"));
  faults.clearWriteFaults();

  { const FileLock made = lockDataFile(base(), 0ms); }
  faults.failOpensForWriting();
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
  faults.failOpensForWriting();
  EXPECT_TRUE(lockDataFile(base(), 0ms).held());
#endif
}

TEST_F(FileLockTest, FolderThatHoldsFilesButLetsNoneBeMade) {
  writeFile("Baza.bzk", "!a#b");
  faults.failFileCreation();
  const FileLock none = lockDataFile(base(), 0ms);
  EXPECT_FALSE(none.held());
  EXPECT_FALSE(none.busy()) << "no other copy: there is no lock to be had";
  EXPECT_FALSE(fileExists("Baza.bzk.lock"));
  faults.clearWriteFaults();

  writeFile("Baza.bzk.lock", "");
  faults.failFileCreation();
  EXPECT_TRUE(lockDataFile(base(), 0ms).held()) << "the lock file there is opened";
}

#ifndef _WIN32

// A lock file that came as a link, in an archive, or anything else that
// cannot carry a lock: it gives way to an empty file of the folder's own,
// which locks as any lock file does. Nothing is made or written where a
// link leads.
TEST_F(FileLockTest, LinkInTheLockFilesPlaceGivesWayToAFileOfItsOwn) {
  const std::filesystem::path elsewhere = root / "elsewhere";
  folder = root / "bot";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directories(folder);
  std::ofstream(elsewhere / "notes.txt", std::ios::binary) << "keep me";
  std::filesystem::create_directories(elsewhere / "a folder");
  const auto makeSocket = [](const std::filesystem::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string name = at.string();
    ASSERT_LT(name.size(), sizeof address.sun_path);
    name.copy(address.sun_path, name.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  };
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& lock)> make;
  } cases[] = {
      {"a link that leads nowhere",
       [&](const auto& lock) { std::filesystem::create_symlink(elsewhere / "made-by-bot", lock); }},
      {"a link to a file elsewhere",
       [&](const auto& lock) { std::filesystem::create_symlink(elsewhere / "notes.txt", lock); }},
      {"a link to a folder elsewhere",
       [&](const auto& lock) { std::filesystem::create_symlink(elsewhere / "a folder", lock); }},
      {"a link to the base itself",
       [&](const auto& lock) { std::filesystem::create_symlink(folder / "Baza.bzk", lock); }},
      {"a link to itself", [&](const auto& lock) { std::filesystem::create_symlink(lock, lock); }},
      {"a socket", [&](const auto& lock) { makeSocket(lock); }},
  };
  const std::filesystem::path lock = folder / "Baza.bzk.lock";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", "!a#b");
    std::filesystem::remove(lock);
    c.make(lock);
    {
      const FileLock first = lockDataFile(base(), 0ms);
      EXPECT_TRUE(first.held());
      EXPECT_FALSE(lockDataFile(base(), 0ms).held()) << "one holder at a time";
    }
    EXPECT_TRUE(lockDataFile(base(), 0ms).held()) << "let go";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lock)));
    EXPECT_EQ(readFile("Baza.bzk.lock"), "");
    EXPECT_EQ(readFile("Baza.bzk"), "!a#b");
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"Baza.bzk", "Baza.bzk.lock"}));
    std::vector<std::string> outside;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(elsewhere)) {
      outside.push_back(std::filesystem::relative(entry.path(), elsewhere).string());
    }
    std::sort(outside.begin(), outside.end());
    EXPECT_EQ(outside, (std::vector<std::string>{"a folder", "notes.txt"}));
    std::ifstream notes(elsewhere / "notes.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "keep me");
  }
  folder = root;
}

// Where the folder lets nothing be made, the link stays and no lock is had.
TEST_F(FileLockTest, LinkThatCannotBeReplacedGivesNoLock) {
  writeFile("Baza.bzk", "!a#b");
  std::filesystem::create_symlink(root / "made-by-bot", folder / "Baza.bzk.lock");
  for (const auto fault : {&testing::FaultyFileSystem::failFileCreation,
                           &testing::FaultyFileSystem::failOpensForWriting}) {
    (faults.*fault)();
    const FileLock none = lockDataFile(base(), 0ms);
    EXPECT_FALSE(none.held());
    EXPECT_FALSE(none.busy());
    faults.clearWriteFaults();
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Baza.bzk.lock"));
    EXPECT_FALSE(std::filesystem::exists(root / "made-by-bot"));
  }
}

// Copies of the program that all find the link at once: however their steps
// fall, one lock file is left and one of them holds it at a time.
TEST_F(FileLockTest, CopiesReplacingTheSameLinkAtOnceShareOneLock) {
  constexpr int kCopies = 4;
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    std::filesystem::remove(folder / "Baza.bzk.lock");
    std::filesystem::create_symlink(root / "made-by-bot", folder / "Baza.bzk.lock");
    std::atomic<int> ready{0};
    std::vector<std::thread> copies;
    for (int i = 0; i < kCopies; ++i) {
      copies.emplace_back([&] {
        ready.fetch_add(1);
        while (ready.load() < kCopies) std::this_thread::yield();
        const FileLock lock = lockDataFile(base(), 60s);
        if (!lock.held()) return;
        if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
        std::this_thread::yield();
        inside.fetch_sub(1);
      });
    }
    for (std::thread& copy : copies) copy.join();
    EXPECT_TRUE(std::filesystem::is_regular_file(
        std::filesystem::symlink_status(folder / "Baza.bzk.lock")));
  }
  EXPECT_EQ(overlaps.load(), 0) << "two copies held the lock at once";
  EXPECT_FALSE(std::filesystem::exists(root / "made-by-bot"));
}

#endif

}  // namespace
}  // namespace zorvan
