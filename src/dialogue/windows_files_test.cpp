// The data files on Windows: replacing a file by renaming over it, a file
// that another program holds open for a moment or for long, appends from two
// writers at once, the lock held by another process, and program folders
// with a Cyrillic name or a name longer than MAX_PATH. Built everywhere, run on Windows (the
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

#include "dialogue/menu.h"
#include "testing/program_folder_fixture.h"
#include "text/cp1251.h"
#include "text/file_lock.h"
#include "text/marked_line_reader.h"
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

// Opens the file as a program that does not let others rename or delete it
// meanwhile.
HANDLE holdWithoutDeleteSharing(const std::filesystem::path& file) {
  return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(WindowsFilesTest, FileHeldOpenWithoutSharingIsLeftWhole) {
  // An editor or a backup program may hold the file open without letting
  // others replace it for longer than the rewrite waits (about 2 s): the
  // rewrite fails, the old text stays, and the temporary file goes.
  writeFile("Baza.bzk", "!old");
  HANDLE held = holdWithoutDeleteSharing(folder / "Baza.bzk");
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto began = std::chrono::steady_clock::now();
  EXPECT_FALSE(rewriteFile(path("Baza.bzk"), "!new", Durability::flushToDisk));
  EXPECT_GE(std::chrono::steady_clock::now() - began, 1500ms) << "given up without waiting";
  CloseHandle(held);
  EXPECT_EQ(readFile("Baza.bzk"), "!old");
  EXPECT_EQ(folderListing(), std::vector<std::string>{"Baza.bzk"});
  EXPECT_TRUE(rewriteFile(path("Baza.bzk"), "!new", Durability::flushToDisk));
  EXPECT_EQ(readFile("Baza.bzk"), "!new");
}

TEST_F(WindowsFilesTest, RewriteWaitsWhileAnotherProgramHoldsTheFileForAMoment) {
  // A virus scanner or the search indexer opens the file for a moment.
  writeFile("Baza.bzk", "!old");
  HANDLE held = holdWithoutDeleteSharing(folder / "Baza.bzk");
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread holder([held] {
    std::this_thread::sleep_for(300ms);
    CloseHandle(held);
  });
  const bool rewritten = rewriteFile(path("Baza.bzk"), "!new", Durability::flushToDisk);
  holder.join();
  EXPECT_TRUE(rewritten);
  EXPECT_EQ(readFile("Baza.bzk"), "!new");
  EXPECT_EQ(folderListing(), std::vector<std::string>{"Baza.bzk"});
}

// Whether another program could now open the file to rename or delete it
// (what replacing it by a rename needs).
bool mayBeRenamedByAnother(const std::filesystem::path& file) {
  const HANDLE handle =
      CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

TEST_F(WindowsFilesTest, FilesOpenForReadingLetAnotherCopyReplaceThem) {
  // Windows then lets another copy rename its new file over this one. (Wine
  // refuses to replace any open file, whatever it shares, so the sharing is
  // what is checked here.)
  writeFile("Baza.bzk", "!old");
  HANDLE held = holdWithoutDeleteSharing(folder / "Baza.bzk");
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(mayBeRenamedByAnother(folder / "Baza.bzk")) << "the check tells nothing";
  CloseHandle(held);
  std::FILE* reading = openForReading(hostPath(path("Baza.bzk")));
  ASSERT_NE(reading, nullptr);
  EXPECT_TRUE(mayBeRenamedByAnother(folder / "Baza.bzk"));
  TextFileReader reader(path("Baza.bzk"));
  EXPECT_EQ(reader.status(), FileStatus::ok);
  EXPECT_TRUE(mayBeRenamedByAnother(folder / "Baza.bzk"));
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, reading), 4u);
  EXPECT_STREQ(text, "!old");
  std::fclose(reading);
  errno = 0;
  EXPECT_EQ(openForReading(hostPath(path("missing.txt"))), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(WindowsFilesTest, AppendsOfTwoWritersAtOnceAreEachWhole) {
  // Two copies closing together append their history blocks at the same
  // moment: each block lands whole, none over another.
  constexpr int kBlocks = 200;
  const auto block = [](int writer, int i) {
    return "<" + std::to_string(writer) + ":" + std::to_string(i) + std::string(500, 'a' + writer) +
           ">";
  };
  const auto appendAll = [&](int writer) {
    for (int i = 0; i < kBlocks; ++i) appendTextFile(path("Log_Istoriya.txt"), block(writer, i));
  };
  std::thread other(appendAll, 1);
  appendAll(0);
  other.join();
  const std::string text = readFile("Log_Istoriya.txt");
  std::size_t total = 0;
  for (int writer = 0; writer < 2; ++writer) {
    for (int i = 0; i < kBlocks; ++i) {
      const std::string expected = block(writer, i);
      total += expected.size();
      const std::size_t at = text.find(expected);
      ASSERT_NE(at, std::string::npos) << "block " << writer << ":" << i << " lost or broken";
      EXPECT_EQ(text.find(expected, at + 1), std::string::npos);
    }
  }
  EXPECT_EQ(text.size(), total);
}

TEST(WindowsHostPath, AbsoluteNamesTakeTheLongForm) {
  struct Case {
    const char* name;
    const wchar_t* host;
  } cases[] = {
      {"C:/Bot/Baza.bzk", L"\\\\?\\C:\\Bot\\Baza.bzk"},
      {"C:\\Bot\\.\\x\\..\\Baza.bzk", L"\\\\?\\C:\\Bot\\Baza.bzk"},
      {"//srv/share/Bot/Baza.bzk", L"\\\\?\\UNC\\srv\\share\\Bot\\Baza.bzk"},
      {"\\\\?\\C:\\Bot\\Baza.bzk", L"\\\\?\\C:\\Bot\\Baza.bzk"},
      {"Bot/Baza.bzk", L"Bot\\Baza.bzk"},
      {"/Baza.bzk", L"\\Baza.bzk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hostPath(c.name).wstring(), c.host);
  }
}

TEST_F(WindowsFilesTest, ProgramFolderLongerThanMaxPathFindsAndSavesEveryFile) {
  // About 300 characters: "Baza.bzk" would not fit in MAX_PATH, nor would
  // its temporary and lock files.
  std::filesystem::path deep = folder;
  while (deep.wstring().size() < 300) deep /= std::wstring(40, L'd');
  const std::filesystem::path deepHost(L"\\\\?\\" + deep.wstring());
  ASSERT_TRUE(std::filesystem::create_directories(deepHost));
  const std::string record = cp("!Здравствуй!#Привет.");
  {
    std::FILE* base = _wfopen((deepHost / "Baza.bzk").c_str(), L"wb");
    ASSERT_NE(base, nullptr);
    std::fwrite(record.data(), 1, record.size(), base);
    std::fclose(base);
  }
  const std::filesystem::path shortFolder = folder;
  folder = deep;
  start();
  EXPECT_EQ(state.recordCount, 1);
  say("привет");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Здравствуй!");
  say("жираф");
  say("большой");
  command(kCommandReorder);
  stop();
  folder = shortFolder;
  const auto bytes = [&](const char* name) {
    std::string text;
    EXPECT_EQ(readTextFile(testing::coreName(deep) + "/" + name, &text), FileStatus::ok) << name;
    return text;
  };
  // Longest first; rewritten through a temporary file, by the command and
  // again at the close.
  EXPECT_EQ(bytes("Baza.bzk"), cp("!Здравствуй!#Привет.\n!Большой.#Жираф."));
  EXPECT_EQ(bytes("par.ini"), "-1");
  EXPECT_NE(bytes("Log.txt").find(cp("Человек:  Жираф.")), std::string::npos);
  EXPECT_NE(bytes("Log_Istoriya.txt").find(cp("Гомбрик:  Понятно... Запомнил...")),
            std::string::npos);
  // Listed and removed by the system's own calls: the standard library's
  // do not take the long form.
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((deepHost / L"*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    names.push_back(name);
    DeleteFileW((deepHost / name).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Baza.bzk", L"Baza.bzk.lock", L"Log.txt",
                                              L"Log_Istoriya.txt", L"par.ini"}));
  for (std::filesystem::path level = deep; level != folder; level = level.parent_path()) {
    RemoveDirectoryW((L"\\\\?\\" + level.wstring()).c_str());
  }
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
  faults.setLockWait(0ms);
  say("как тебя зовут");
  say("гомбрик");
  faults.setLockWait(kDefaultLockWait);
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
