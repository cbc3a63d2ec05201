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

class KillPointSweepTest : public testing::ProgramFolderTest {
 protected:
  // A writer of the base: it gets the program ready, calls armed() and
  // writes; what comes after armed() may be killed.
  using Writer = std::function<void(const std::function<void()>& armed)>;

  ~KillPointSweepTest() override {
    if (ownsVariable_) setFolderVariable("");
  }

  // The program folder holding the old base alone.
  void resetFolder() {
    stop();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::filesystem::remove_all(entry.path());
    }
    writeFile("Baza.bzk", kOldBase);
  }

  // Runs write in a process of its own that is killed at its kill point
  // `point`; whether it was killed (else it ran to its end).
  bool killedAt(std::size_t point, const Writer& write) {
    const char* shared = std::getenv(kFolderVariable);
    if (shared == nullptr || *shared == '\0') {
      setFolderVariable(folder.string());
      ownsVariable_ = true;
    }
    bool wasKilled = false;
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

  void sweep(const Writer& write) {
    resetFolder();
    start();
    write([] {});
    const std::string newBase = readFile("Baza.bzk");
    ASSERT_NE(newBase, kOldBase) << "the writer changes the base";
    std::size_t point = 0;
    for (;; ++point) {
      SCOPED_TRACE(point);
      ASSERT_LT(point, 200u) << "a kill point that is passed again and again";
      resetFolder();
      const bool wasKilled = killedAt(point, write);
      const std::string left = readFile("Baza.bzk");
      EXPECT_TRUE(left == kOldBase || left == newBase) << "left: " << testing::utf8(left);
      const FileLock again = lockDataFile(path("Baza.bzk"), std::chrono::milliseconds(0));
      EXPECT_TRUE(again.held()) << "the lock is had again";
      if (!wasKilled) {
        EXPECT_EQ(left, newBase) << "run to its end";
        break;
      }
    }
    EXPECT_GE(point, 1u) << "killed at one kill point at least";
    RecordProperty("killPoints", static_cast<int>(point));
  }

 private:
  bool ownsVariable_ = false;
};

TEST_F(KillPointSweepTest, Teaching) {
  sweep([this](const std::function<void()>& armed) {
    say("привет");
    armed();
    say("здравствуй");
  });
}

TEST_F(KillPointSweepTest, EditorSave) {
  sweep([this](const std::function<void()>& armed) {
    edit::KnowledgeEditor editor(&state, &dialog->editHistory());
    editor.open();
    armed();
    editor.replace(0, {testing::cp("Двойка."), {testing::cp("два")}}, false);
  });
}

TEST_F(KillPointSweepTest, Reorder) {
  sweep([this](const std::function<void()>& armed) {
    armed();
    command(kCommandReorder);
  });
}

#endif

}  // namespace
}  // namespace zorvan
