// The data files on Windows: replacing a file by renaming over it, a file
// that another program holds open, the lock held by another process, and a
// program folder with a Cyrillic name. Built everywhere, run on Windows (the
// test command runs it under Wine).
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testing/program_folder_fixture.h"
#include "text/cp1251.h"
#include "text/file_lock.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

using namespace std::chrono_literals;
using testing::cp;

using WindowsFilesTest = testing::ProgramFolderTest;

TEST_F(WindowsFilesTest, RewriteReplacesAnExistingFileWholeAndLeavesNothingBeside) {
  for (const Durability durability : {Durability::flushToDisk, Durability::skipFlush}) {
    SCOPED_TRACE(durability == Durability::flushToDisk ? "flushed" : "not flushed");
    writeFile("Baza.bzk", "!old record that is longer than the new one\r\n!second");
    ASSERT_TRUE(rewriteFile(path("Baza.bzk"), "!new\n!two", durability));
    EXPECT_EQ(readFile("Baza.bzk"), "!new\r\n!two");
    ASSERT_TRUE(rewriteFile(path("Baza.bzk"), "!again", durability));
    EXPECT_EQ(readFile("Baza.bzk"), "!again");
    EXPECT_EQ(folderListing(), std::vector<std::string>{"Baza.bzk"});
  }
}

TEST_F(WindowsFilesTest, FileHeldOpenWithoutSharingIsLeftWhole) {
  // An editor or a backup program may hold the file open without letting
  // others replace it: the rewrite fails, the old text stays, and the
  // temporary file goes.
  writeFile("Baza.bzk", "!old");
  const std::wstring target = (folder / "Baza.bzk").wstring();
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(rewriteFile(path("Baza.bzk"), "!new", Durability::flushToDisk));
  CloseHandle(held);
  EXPECT_EQ(readFile("Baza.bzk"), "!old");
  EXPECT_EQ(folderListing(), std::vector<std::string>{"Baza.bzk"});
  EXPECT_TRUE(rewriteFile(path("Baza.bzk"), "!new", Durability::flushToDisk));
  EXPECT_EQ(readFile("Baza.bzk"), "!new");
}

// Run only as the other process of LockHeldByAnotherProcess: holds the lock
// on the folder's "Baza.bzk" until told to let go.
TEST(WindowsFilesChild, DISABLED_HoldsTheLockUntilReleased) {
  const char* folder = std::getenv("ZORVAN_LOCK_FOLDER");
  if (folder == nullptr) GTEST_SKIP() << "started by LockHeldByAnotherProcess only";
  const std::filesystem::path dir(folder);
  const FileLock lock = lockDataFile(utf8ToCp1251(folder) + "/Baza.bzk", 0ms);
  ASSERT_TRUE(lock.held());
  std::FILE* note = _wfopen((dir / "held").c_str(), L"wb");
  ASSERT_NE(note, nullptr);
  std::fclose(note);
  for (int i = 0; i < 600 && !std::filesystem::exists(dir / "release"); ++i) {
    std::this_thread::sleep_for(50ms);
  }
}

TEST_F(WindowsFilesTest, LockHeldByAnotherProcess) {
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  std::wstring commandLine =
      L"\"" + std::wstring(self) +
      L"\" --gtest_also_run_disabled_tests"
      L" --gtest_filter=WindowsFilesChild.DISABLED_HoldsTheLockUntilReleased";
  ASSERT_EQ(_putenv_s("ZORVAN_LOCK_FOLDER", folder.string().c_str()), 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child = {};
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &startup, &child));
  _putenv_s("ZORVAN_LOCK_FOLDER", "");
  for (int i = 0; i < 600 && !fileExists("held"); ++i) std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(fileExists("held")) << "the other process did not take the lock";

  EXPECT_FALSE(lockDataFile(path("Baza.bzk"), 0ms).held());
  // Teaching while the other process holds the lock leaves the file alone.
  writeFile("Baza.bzk", cp("!Привет!#Привет."));
  start();
  setLockWait(0ms);
  say("как тебя зовут");
  say("гомбрик");
  setLockWait(kDefaultLockWait);
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Привет!#Привет."));

  // Once it lets go, a waiting lock is had.
  writeFile("release", "");
  const FileLock waited = lockDataFile(path("Baza.bzk"), 30s);
  EXPECT_TRUE(waited.held());
  EXPECT_EQ(WaitForSingleObject(child.hProcess, 30000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(child.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u) << "the other process failed";
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
}

TEST_F(WindowsFilesTest, ProgramFolderOfAnyNameFindsAndSavesEveryFile) {
  // Cyrillic, and letters Windows-1251 has no byte for.
  const std::filesystem::path cyrillic =
      folder / std::filesystem::path(u8"Мой Гомбрик, ёлка Ω café 中文");
  std::filesystem::create_directory(cyrillic);
  {
    std::FILE* base = _wfopen((cyrillic / "Baza.bzk").c_str(), L"wb");
    ASSERT_NE(base, nullptr);
    const std::string record = cp("!Здравствуй!#Привет.");
    std::fwrite(record.data(), 1, record.size(), base);
    std::fclose(base);
  }
  const std::u8string folderName = cyrillic.u8string();
  // The core names files by the folder's UTF-8 form.
  const std::string folderText(folderName.begin(), folderName.end());
  state = ChatState();
  platform = testing::FakePlatform();
  dialog = std::make_unique<CZorvanDlg>(&state, &platform);
  dialog->onInitDialog(folderText);
  EXPECT_EQ(state.recordCount, 1);
  say("привет");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Здравствуй!");
  say("жираф");
  say("большой");
  stop();
  const auto bytes = [&](const char* name) {
    std::string text;
    EXPECT_EQ(readTextFile(folderText + "/" + name, &text), FileStatus::ok) << name;
    return text;
  };
  EXPECT_EQ(bytes("Baza.bzk"), cp("!Здравствуй!#Привет.\n!Большой.#Жираф."));
  EXPECT_EQ(bytes("par.ini"), "-1");
  EXPECT_NE(bytes("Log.txt").find(cp("Человек:  Жираф.")), std::string::npos);
  EXPECT_NE(bytes("Log_Istoriya.txt").find(cp("Гомбрик:  Понятно... Запомнил...")),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(cyrillic / "Log.txt"));
}

}  // namespace
}  // namespace zorvan

#endif  // _WIN32
