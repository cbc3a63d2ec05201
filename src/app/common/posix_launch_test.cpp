// The POSIX launcher against real files: small scripts in a throwaway folder
// leave a mark when they run, and a stand-in "xdg-open" on PATH records what
// the desktop would have been asked to open.
#include "app/common/posix_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace zorvan {
namespace {

namespace fs = std::filesystem;

class PosixLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("zorvan_launch_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "program");
    if (const char* path = std::getenv("PATH")) savedPath_ = path;
    savedFolder_ = fs::current_path();
    // The search path holds the throwaway bin/ alone: no real xdg-open.
    setenv("PATH", (root_ / "bin").c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(savedFolder_);
    setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(root_);
  }

  // A script that writes its working directory and arguments to the mark
  // file named.
  void writeScript(const fs::path& file, const std::string& mark) {
    writeFile(file, "#!/bin/sh\necho \"$(pwd) $*\" > '" + (root_ / mark).string() + "'\n");
    chmod(file.c_str(), 0755);
  }
  static void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // The mark's text once it appears (within ten seconds), "" otherwise.
  std::string awaitMark(const std::string& mark) {
    const fs::path file = root_ / mark;
    for (int step = 0; step < 200; ++step) {
      std::ifstream in(file);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!text.empty() && text.back() == '\n') return text.substr(0, text.size() - 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
  }
  // Whether a mark is there or may still come (for what must not run): the
  // launcher started a program beyond the ones the test awaited.
  bool markMayAppear(const std::string& mark, std::size_t awaited) const {
    return fs::exists(root_ / mark) || launcher_.started() != awaited;
  }

  // The program folder: only a relative folder is looked for in it.
  std::string program() const { return (root_ / "program").string(); }

  PosixLauncher launcher_;
  fs::path root_;
  std::string savedPath_;
  fs::path savedFolder_;
};

TEST_F(PosixLaunchTest, RunsExactlyTheFileNamedInItsFolder) {
  writeScript(root_ / "work" / "hello", "ran");
  ASSERT_TRUE(launcher_.launch("hello", (root_ / "work").string(), program()));
  EXPECT_EQ(awaitMark("ran"), (root_ / "work").string() + " ") << "run in its folder, no argument";
}

TEST_F(PosixLaunchTest, AFileOfTheRootIsNeverTakenFromTheCurrentFolder) {
  // "/zorvan-no-such-program" is missing; the current folder has one by that
  // name, which must not run in its place.
  writeScript(root_ / "work" / "zorvan-no-such-program", "wrong");
  fs::current_path(root_ / "work");
  EXPECT_FALSE(launcher_.launch("zorvan-no-such-program", "/", program()));
  EXPECT_FALSE(markMayAppear("wrong", 0));
}

// "_ZAPYSK_./x" and "_ZAPYSK_sub/x" name files of the program folder, wherever
// the program was started from; a bare name is still looked up on PATH
// alone, never in the program folder.
TEST_F(PosixLaunchTest, ARelativeFolderLiesInTheProgramFolder) {
  fs::create_directories(root_ / "work" / "sub");
  fs::create_directories(root_ / "program" / "sub");
  writeScript(root_ / "work" / "x", "ran-current");
  writeScript(root_ / "work" / "sub" / "x", "ran-current");
  writeScript(root_ / "program" / "x", "ran-program");
  writeScript(root_ / "program" / "sub" / "x", "ran-program");
  fs::current_path(root_ / "work");
  struct Case {
    const char* folder;
    fs::path ranIn;
  };
  const Case cases[] = {
      {".", root_ / "program"},
      {"sub", root_ / "program" / "sub"},
      {"./sub", root_ / "program" / "sub"},
      {"sub/..", root_ / "program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ASSERT_TRUE(launcher_.launch("x", c.folder, program()));
    EXPECT_EQ(awaitMark("ran-program"), c.ranIn.string() + " ");
    fs::remove(root_ / "ran-program");
    EXPECT_FALSE(fs::exists(root_ / "ran-current"));
  }
  EXPECT_FALSE(launcher_.launch("x", "", program())) << "a bare name: PATH alone";
  EXPECT_FALSE(launcher_.launch("y", ".", program())) << "missing in the program folder";
  EXPECT_FALSE(markMayAppear("ran-current", std::size(cases)));
}

TEST_F(PosixLaunchTest, ABareNameIsLookedUpOnThePathAlone) {
  writeScript(root_ / "bin" / "zorvan-probe", "found");
  writeScript(root_ / "work" / "zorvan-local", "local");
  fs::current_path(root_ / "work");
  ASSERT_TRUE(launcher_.launch("zorvan-probe", "", program()));
  EXPECT_EQ(awaitMark("found"), (root_ / "work").string() + " ")
      << "found on PATH, run in the current folder";
  EXPECT_FALSE(launcher_.launch("zorvan-local", "", program())) << "not on PATH";
  EXPECT_FALSE(markMayAppear("local", 1));
}

TEST_F(PosixLaunchTest, EmptyAndRelativePathEntriesNeverMeanTheCurrentFolder) {
  // "x" lies only in the current folder (and in its "bin" below); the
  // absolute entry that holds "zorvan-probe" comes last, after the entries
  // that must be passed over.
  fs::current_path(root_ / "work");
  fs::create_directories(root_ / "work" / "bin");
  writeScript(root_ / "work" / "x", "local");
  writeScript(root_ / "work" / "bin" / "x", "relative");
  writeScript(root_ / "bin" / "zorvan-probe", "found");
  const std::string bin = (root_ / "bin").string();
  const std::string paths[] = {
      bin + ":",    ":" + bin,      "/usr/bin::" + bin, "." + std::string(":") + bin,
      "bin:" + bin, "./bin:" + bin, "../work:" + bin,   "",
  };
  std::size_t awaited = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE("PATH=" + path);
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(launcher_.launch("x", "", program()));
    EXPECT_FALSE(markMayAppear("local", awaited));
    EXPECT_FALSE(fs::exists(root_ / "relative"));
    if (path.empty()) continue;
    ASSERT_TRUE(launcher_.launch("zorvan-probe", "", program()));
    EXPECT_EQ(awaitMark("found"), (root_ / "work").string() + " ");
    ++awaited;
    fs::remove(root_ / "found");
  }
}

TEST_F(PosixLaunchTest, FailuresOtherThanAMissingFileAreFailures) {
  const std::string work = (root_ / "work").string();
  writeFile(root_ / "work" / "notes.txt", "text");
  struct Case {
    const char* file;
    std::string folder;
  };
  const Case cases[] = {
      {"missing", work},
      {"", work},
      {"", ""},
      {"zorvan-nowhere", ""},
      // A document with no desktop handler to open it (no xdg-open on PATH).
      {"notes.txt", work},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " in " + c.folder);
    EXPECT_FALSE(launcher_.launch(c.file, c.folder, program()));
  }
  EXPECT_EQ(launcher_.started(), 0u) << "a failure starts nothing";
}

TEST_F(PosixLaunchTest, AProgramThePersonMayNotRunIsAFailure) {
  if (geteuid() == 0) GTEST_SKIP() << "root may run and enter anything";
  // An executable script inside a folder this user may not enter.
  fs::create_directories(root_ / "work" / "closed");
  writeScript(root_ / "work" / "closed" / "hello", "ran");
  chmod((root_ / "work" / "closed").c_str(), 0600);
  EXPECT_FALSE(launcher_.launch("hello", (root_ / "work" / "closed").string(), program()));
  EXPECT_FALSE(markMayAppear("ran", 0));
  chmod((root_ / "work" / "closed").c_str(), 0700);
}

TEST_F(PosixLaunchTest, DocumentsGoToTheDesktopHandlerAsOneArgument) {
  writeScript(root_ / "bin" / "xdg-open", "opened");
  // A name with blanks and quotes, and a data file marked executable that
  // the system cannot run.
  const std::string odd = "my \"notes\" $(x).txt";
  writeFile(root_ / "work" / odd, "text");
  ASSERT_TRUE(launcher_.launch(odd, (root_ / "work").string(), program()));
  EXPECT_EQ(awaitMark("opened"), (root_ / "work").string() + " " + (root_ / "work" / odd).string());
  fs::remove(root_ / "opened");
  writeFile(root_ / "work" / "data.bin", "\x01\x02\x03 not a program");
  chmod((root_ / "work" / "data.bin").c_str(), 0755);
  ASSERT_TRUE(launcher_.launch("data.bin", (root_ / "work").string(), program()));
  EXPECT_EQ(awaitMark("opened"),
            (root_ / "work").string() + " " + (root_ / "work" / "data.bin").string());
}

// The launcher collects its own programs once they have ended, whenever it
// is asked and before each launch, so none is left a zombie.
TEST_F(PosixLaunchTest, ProgramsThatEndedAreCollected) {
  writeScript(root_ / "work" / "first", "first");
  writeScript(root_ / "work" / "second", "second");
  const std::string work = (root_ / "work").string();
  ASSERT_TRUE(launcher_.launch("first", work, program()));
  ASSERT_TRUE(launcher_.launch("second", work, program()));
  EXPECT_EQ(launcher_.started(), 2u);
  EXPECT_FALSE(awaitMark("first").empty());
  EXPECT_FALSE(awaitMark("second").empty());
  // Each script ends right after its mark: wait until both are collected.
  for (int step = 0; step < 200 && launcher_.running() > 0; ++step) {
    launcher_.reap();
    if (launcher_.running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(launcher_.running(), 0u);
  EXPECT_EQ(launcher_.started(), 2u);
}

}  // namespace
}  // namespace zorvan
