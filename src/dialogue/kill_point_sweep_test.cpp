// A teaching, an editor save and a reorder, each stopped by a killed process
// at every kill point of its writes in turn (after every step that changes
// a file on disk): the base is then the old text or the new one, byte for
// byte, and its lock can be had again.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "dialogue/menu.h"
#include "edit/knowledge_editor.h"
#include "testing/program_folder_fixture.h"
#include "text/file_lock.h"

namespace zorvan {
namespace {

#if GTEST_HAS_DEATH_TEST

// Where the killed process works: the folder of the test that started it.
// On Windows that process runs the test again from its start, in a folder
// of its own, up to the write it is to be killed in.
constexpr const char* kFolderVariable = "ZORVAN_KILL_SWEEP_FOLDER";

void setFolderVariable(const std::string& value) {
#ifdef _WIN32
  _putenv_s(kFolderVariable, value.c_str());
#else
  setenv(kFolderVariable, value.c_str(), 1);
#endif
}

bool killed(int status) {
#ifdef _WIN32
  return ::testing::ExitedWithCode(137)(status);
#else
  return ::testing::KilledBySignal(SIGKILL)(status);
#endif
}

// Four records out of order, none of them asked "привет".
const std::string kOldBase = "!a#b\r\n!Well then.#ccc dd\r\n!ee#f\r\n!Ok.#gg";

// The same and more, a few bytes short of 4 KiB: a record taught then
// crosses the boundary, so the base is rewritten whole rather than appended
// to.
std::string nearlyFourKilobytes() {
  std::string base = kOldBase;
  for (int i = 0; base.size() < 4080; ++i) {
    base += "\r\n!Filler " + std::to_string(i) + ".#filler question " + std::to_string(i);
  }
  return base.substr(0, 4080);
}

class KillPointSweepTest : public testing::ProgramFolderTest {
 protected:
  // A writer of the base: it gets the program ready, calls armed() and
  // writes; what comes after armed() may be killed.
  using Writer = std::function<void(const std::function<void()>& armed)>;

  ~KillPointSweepTest() override {
    if (ownsVariable_) setFolderVariable("");
  }

  // The program folder holding the old base alone.
  void resetFolder(const std::string& oldBase) {
    stop();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::filesystem::remove_all(entry.path());
    }
    writeFile("Baza.bzk", oldBase);
  }

  // Runs write in a process of its own that is killed at its kill point
  // `point`; whether it was killed (else it ran to its end).
  bool killedAt(std::size_t point, const Writer& write) {
    const char* shared = std::getenv(kFolderVariable);
    if (shared == nullptr || *shared == '\0') {
      setFolderVariable(folder.string());
      ownsVariable_ = true;
    }
    // Where the statement below is skipped (a process on Windows running
    // the test again up to a later kill point), the sweep goes on.
    bool wasKilled = true;
    EXPECT_EXIT(
        {
          const std::filesystem::path sweepFolder = std::getenv(kFolderVariable);
          if (sweepFolder != folder) {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
            root = folder = sweepFolder;
          }
          start();
          write([&] { faults.crashAtKillPoint(point); });
          std::_Exit(0);
        },
        [&wasKilled](int status) {
          wasKilled = killed(status);
          return wasKilled || ::testing::ExitedWithCode(0)(status);
        },
        "");
    return wasKilled;
  }

  // Sweeps write over its kill points; the base is changed by at least
  // `steps` of them (one append; or a write, a flush and a rename).
  void sweep(const Writer& write, std::size_t steps, const std::string& oldBase = kOldBase) {
    resetFolder(oldBase);
    start();
    write([] {});
    const std::string newBase = readFile("Baza.bzk");
    ASSERT_NE(newBase, oldBase) << "the writer changes the base";
    std::size_t point = 0;
    for (;; ++point) {
      SCOPED_TRACE(point);
      ASSERT_LT(point, 200u) << "a kill point that is passed again and again";
      resetFolder(oldBase);
      const bool wasKilled = killedAt(point, write);
      const std::string left = readFile("Baza.bzk");
      EXPECT_TRUE(left == oldBase || left == newBase) << "left: " << testing::utf8(left);
      const FileLock again = lockDataFile(path("Baza.bzk"), std::chrono::milliseconds(0));
      EXPECT_TRUE(again.held()) << "the lock is had again";
      if (!wasKilled) {
        EXPECT_EQ(left, newBase) << "run to its end";
        break;
      }
    }
    EXPECT_GE(point, steps) << "killed after each step that changes the base";
  }

  // Teaches "Здравствуй." as the answer to "Привет.".
  void teachHello(const std::function<void()>& armed) {
    say("привет");
    armed();
    say("здравствуй");
  }

 private:
  bool ownsVariable_ = false;
};

// One sweep to a test: on Windows the killed process runs the test again
// up to its kill point, skipping the kills before it, which only a single
// sweep does the same way whatever they left.
TEST_F(KillPointSweepTest, TeachingAppended) {
  sweep([this](const std::function<void()>& armed) { teachHello(armed); }, 1);
}

TEST_F(KillPointSweepTest, TeachingRewrittenWholeAcrossA4KiBBoundary) {
  sweep([this](const std::function<void()>& armed) { teachHello(armed); }, 3,
        nearlyFourKilobytes());
}

TEST_F(KillPointSweepTest, EditorSave) {
  sweep(
      [this](const std::function<void()>& armed) {
        edit::KnowledgeEditor editor(&state, &dialog->editHistory());
        editor.open();
        armed();
        editor.replace(0, {testing::cp("Двойка."), {testing::cp("два")}}, false);
      },
      3);
}

TEST_F(KillPointSweepTest, Reorder) {
  sweep(
      [this](const std::function<void()>& armed) {
        armed();
        command(kCommandReorder);
      },
      3);
}

#endif

}  // namespace
}  // namespace zorvan
