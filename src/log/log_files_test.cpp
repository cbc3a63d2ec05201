// "Log.txt" after every turn: exactly logBuffer, in CR LF, whether the new
// end is appended or the whole file rewritten, whatever another program did
// to the file in between, and never less than an earlier turn's log when a
// write fails.
#include "log/log_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "testing/folder_fixture.h"
#include "text/host_file.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

// The bytes on disk of a log held in memory: every "\n" preceded by "\r".
std::string onDisk(const std::string& log) {
  std::string bytes;
  for (const char c : log) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return bytes;
}

class LogFilesTest : public testing::FolderTest {
 protected:
  LogFilesTest() { state.programFolder = testing::coreName(folder); }
  ~LogFilesTest() override { faults.clearWriteFaults(); }

  // The parts of the state the log is written from.
  struct LogState : Controls, DataFolder {};
  LogState state;

  // Ends a turn with this log.
  void turn(const std::string& log) {
    state.logBuffer = log;
    writeLog(state, state);
  }

  // Which file "Log.txt" is now: an appended file stays the same one, a
  // rewritten one is a new file renamed over it.
  std::optional<std::uint64_t> fileId() const {
    const std::optional<host::FileStamp> stamp = host::stampOf(hostPath(path("Log.txt")));
    return stamp ? std::optional<std::uint64_t>(stamp->file) : std::nullopt;
  }
};

TEST_F(LogFilesTest, HoldsTheLogAfterEveryTurn) {
  struct Step {
    const char* log;
    bool sameFile;  // appended to, or left as it is
  } steps[] = {
      {"", false},                              // the first write of a run
      {" A: one\n", true},                      // grew
      {" A: one\n", true},                      // the same
      {" A: one\n B: two\n B: thr", true},      // grew, ending inside a line
      {" A: one\n B: two\n B: three\n", true},  // the line finished
      {"", false},                              // cleared
      {" x\n", true},
      {" y\n", false},  // changed, the same size
      {" y\n z\n", true},
      {" Y\n z\n w\n", false},  // grew, changed before its old end
      {" Y\n z\n", false},      // shrank
  };
  std::optional<std::uint64_t> before;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.log);
    turn(step.log);
    EXPECT_EQ(readFile("Log.txt"), onDisk(step.log));
    const std::optional<std::uint64_t> now = fileId();
    ASSERT_TRUE(now.has_value());
    if (before) {
      EXPECT_EQ(*now == *before, step.sameFile);
    }
    before = now;
  }
}

// Whatever another program did to the file since the last turn, the next
// turn leaves it holding exactly the log.
TEST_F(LogFilesTest, AnotherProgramsChangeIsWrittenOver) {
  namespace fs = std::filesystem;
  const fs::path log = folder / "Log.txt";
  const auto later = [log] {
    fs::last_write_time(log, fs::last_write_time(log) + std::chrono::seconds(3));
  };
  struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"appended to", [&] { writeFile("Log.txt", readFile("Log.txt") + "more\r\n"); }},
      {"edited, the same size",
       [&] {
         std::string text = readFile("Log.txt");
         text[1] = 'Z';
         writeFile("Log.txt", text);
         later();
       }},
      {"emptied", [&] { writeFile("Log.txt", ""); }},
      {"replaced by another file",
       [&] {
         std::string text = readFile("Log.txt");
         writeFile("other", text);
         fs::rename(folder / "other", log);
       }},
      {"removed", [&] { fs::remove(log); }},
      {"given another name",
       [&] {
         fs::remove(folder / "copy");
         fs::create_hard_link(log, folder / "copy");
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    turn(" A: one\n");
    turn(" A: one\n B: two\n");
    change.make();
    turn(" A: one\n B: two\n");
    EXPECT_EQ(readFile("Log.txt"), onDisk(" A: one\n B: two\n")) << "a turn that added nothing";
    change.make();
    turn(" A: one\n B: two\n A: three\n");
    EXPECT_EQ(readFile("Log.txt"), onDisk(" A: one\n B: two\n A: three\n"));
    turn(" A: one\n B: two\n A: three\n B: four\n");
    EXPECT_EQ(readFile("Log.txt"), onDisk(" A: one\n B: two\n A: three\n B: four\n"));
  }
  EXPECT_EQ(readFile("copy"), onDisk(" A: one\n B: two\n")) << "the other name is not written";
}

// A log file protected since the last turn is left as it is, as when it was
// protected from the start, by an administrator too.
TEST_F(LogFilesTest, ALogProtectedBetweenTurnsIsLeftAlone) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps no permission bits, only a read-only attribute";
#endif
  turn(" A: one\n");
  turn(" A: one\n B: two\n");
  std::filesystem::permissions(folder / "Log.txt", std::filesystem::perms::owner_read);
  turn(" A: one\n B: two\n A: three\n");
  EXPECT_EQ(readFile("Log.txt"), onDisk(" A: one\n B: two\n"));
}

// A full disk in the middle of any turn's write leaves the log of the turn
// before, whole; the next turn with room writes the whole log.
TEST_F(LogFilesTest, AFullDiskLeavesTheEarlierTurnsLog) {
  const std::string earlier = " A: one\n B: two\n";
  const std::string grown = earlier + " A: three, a longer line\n";
  const std::string changed = " a: one\n B: two\n A: three, a longer line\n";
  // The grown log is appended, the changed one rewritten: the disk is full
  // before the last byte of either.
  const struct {
    const std::string& next;
    std::size_t bytesWritten;
  } cases[] = {{grown, onDisk(grown).size() - onDisk(earlier).size()},
               {changed, onDisk(changed).size()}};
  for (const auto& c : cases) {
    for (std::size_t budget = 0; budget < c.bytesWritten; budget += 3) {
      SCOPED_TRACE(std::to_string(budget) + " " + c.next);
      turn(earlier);
      faults.failWritesAfterBytes(budget);
      turn(c.next);
      faults.clearWriteFaults();
      EXPECT_EQ(readFile("Log.txt"), onDisk(earlier));
      turn(c.next + " B: four\n");
      EXPECT_EQ(readFile("Log.txt"), onDisk(c.next + " B: four\n"));
    }
  }
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)

// Killed in the middle of appending a turn: the file still begins with the
// whole earlier log.
TEST_F(LogFilesTest, KilledWhileAppendingKeepsTheEarlierLog) {
  const std::string earlier = " A: one\n B: two\n";
  for (const std::size_t at : {0, 1, 4, 10}) {
    SCOPED_TRACE(at);
    turn(earlier);
    EXPECT_EXIT(
        {
          faults.crashAfterBytes(at);
          turn(earlier + " A: three\n B: four\n");
          std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(readFile("Log.txt").starts_with(onDisk(earlier)));
  }
}

#endif

}  // namespace
}  // namespace zorvan
