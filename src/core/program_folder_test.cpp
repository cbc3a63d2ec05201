/*
 * Checks how the program folder is worked out, first from literal names and then in real
 * processes. For the latter a helper program is started by its real file while its command line
 * names something else and its working folder lies elsewhere. Its standard output goes to
 * folder.txt in that working folder, and the text read back must equal the folder the real file
 * lies in. The three functions that find, start and judge the helper exist in a Windows and a
 * POSIX form with the same signatures, so one test body serves both.
 */
#include "core/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

namespace zorvan {
namespace {

// The "\\?\UNC\" row takes the longest way: with "/" for "\" it starts with the eight characters
// "//?/UNC/", these become "//", and "//srv/share/zorvan.exe" is then cut at its last "/" to
// "//srv/share".
TEST(FolderOfExecutable, EverythingBeforeTheLastSeparator) {
  struct Case {
    const char* path;
    PathStyle style;
    const char* folder;
  } cases[] = {
      {"/home/ann/Zorvan/zorvan", PathStyle::posix, "/home/ann/Zorvan"},
      {"/zorvan", PathStyle::posix, ""},
      // A POSIX name is bytes: "\", bytes that are not UTF-8 and line breaks
      // are part of a folder's name.
      {"/home/ann/q\\back/zorvan", PathStyle::posix, "/home/ann/q\\back"},
      {"/home/\xC0\xFF\xFE/zorvan", PathStyle::posix, "/home/\xC0\xFF\xFE"},
      {"/home/a\nb/zorvan", PathStyle::posix, "/home/a\nb"},
      {"zorvan", PathStyle::posix, ""},
      {"C:\\Z\\zorvan.exe", PathStyle::windows, "C:/Z"},
      {"C:\\zorvan.exe", PathStyle::windows, "C:"},
      {"C:\\Users\\Ólafur Þór\\Бот\\zorvan.exe", PathStyle::windows, "C:/Users/Ólafur Þór/Бот"},
      {"\\\\srv\\share\\Bot\\zorvan.exe", PathStyle::windows, "//srv/share/Bot"},
      {"\\\\?\\C:\\Long\\zorvan.exe", PathStyle::windows, "C:/Long"},
      {"\\\\?\\UNC\\srv\\share\\zorvan.exe", PathStyle::windows, "//srv/share"},
      {"zorvan.exe", PathStyle::windows, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(folderOfExecutable(c.path, c.style), c.folder);
  }
}

// What the helper program, started by its real file but with the given
// command line and in another working folder, takes for its folder.
struct CommandLine {
  const char* name;      // what the command line calls the program
  const char* argument;  // one argument after it, or nothing
};

// On POSIX a name goes in as argv[0] unchanged, quotes included; on Windows name and argument are
// joined by a blank into one command line.
constexpr CommandLine kCommandLines[] = {
    {"\"C:\\Z\\zorvan.exe\"", nullptr},         // quoted, as the desktop starts it
    {"C:\\Z\\zorvan.exe", nullptr},             // unquoted
    {"zorvan", nullptr},                        // a bare name found on PATH
    {"..\\Z\\zorvan.exe", nullptr},             // relative
    {"../Z/zorvan", nullptr},                   // relative, POSIX form
    {"\\\\srv\\share\\zorvan.exe", nullptr},    // UNC
    {"\"C:\\Z\\zorvan.exe\"", "D:\\x\\y.txt"},  // with an argument holding "\"
    {"", nullptr},                              // none at all
};

#ifdef _WIN32

// The helper has to lie in the same folder as the test executable.
std::filesystem::path helperProgram() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(std::wstring(self, length)).parent_path() /
         L"show_program_folder.exe";
}

std::string folderSeenBy(const std::filesystem::path& program, const CommandLine& line,
                         const std::filesystem::path& workingFolder) {
  const std::filesystem::path out = workingFolder / L"folder.txt";
  // The handle must be inheritable, and CreateProcessW must be told to pass handles on, or the
  // helper could not write to the file.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // The texts in angle brackets equal no real folder, so a failed start shows up as a mismatch
  // that names its cause.
  if (file == INVALID_HANDLE_VALUE) return "<no output file>";
  std::string text = line.name;
  if (line.argument != nullptr) text = text + " " + line.argument;
  std::wstring commandLine(text.begin(), text.end());  // the names are ASCII
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = file;
  startup.hStdError = file;
  PROCESS_INFORMATION process = {};
  // The program is named apart from the command line, so the system does not search by the line's
  // first word. CreateProcessW may write into the command line, which is why it gets a modifiable
  // buffer.
  const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, workingFolder.c_str(), &startup, &process);
  CloseHandle(file);
  if (!started) return "<not started>";
  // The output is read only after this wait, which lasts at most 30 seconds.
  WaitForSingleObject(process.hProcess, 30000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::ifstream in(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Uses the form executableFolder gives on Windows: "/" separators and UTF-8. The copy turns
// char8_t units into plain char without changing a byte.
std::string expectedFolder(const std::filesystem::path& program) {
  const std::u8string folder = program.parent_path().generic_u8string();
  return std::string(folder.begin(), folder.end());
}

#else

std::filesystem::path helperProgram() { return ZORVAN_SHOW_PROGRAM_FOLDER; }

std::string folderSeenBy(const std::filesystem::path& program, const CommandLine& line,
                         const std::filesystem::path& workingFolder) {
  const std::filesystem::path out = workingFolder / "folder.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child changes folder before the program is executed, so the program's path must be
  // absolute.
  posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  // Descriptor 1 is the helper's standard output. Every command line reuses the same file, and
  // O_TRUNC drops the previous answer.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv = {const_cast<char*>(line.name)};
  if (line.argument != nullptr) argv.push_back(const_cast<char*>(line.argument));
  argv.push_back(nullptr);
  // With an empty environment the helper cannot learn a folder from PATH or PWD.
  char* noEnvironment[] = {nullptr};
  pid_t pid = 0;
  const int error =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), noEnvironment);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return "<not started>";
  int status = 0;
  // Waiting for the exit makes the output complete before it is read, and releases the ended
  // child.
  waitpid(pid, &status, 0);
  std::ifstream in(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string expectedFolder(const std::filesystem::path& program) {
  // Resolves symbolic links, as /proc/self/exe does, so a build folder reached through a link
  // still compares equal.
  return std::filesystem::canonical(program).parent_path().string();
}

#endif

// Whatever the command line names, the program folder is where the program
// lies; the working folder is never taken for it.
TEST(ExecutableFolder, IsWhereTheProgramLiesWhateverTheCommandLine) {
  const std::filesystem::path program = helperProgram();
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  const std::filesystem::path elsewhere =
      std::filesystem::temp_directory_path() / "zorvan-folder-test-elsewhere";
  // The folder must exist before the first start: the helper runs in it and its output file is
  // created there.
  std::filesystem::create_directories(elsewhere);
  const std::string expected = expectedFolder(program);
  for (const CommandLine& line : kCommandLines) {
    SCOPED_TRACE(std::string(line.name) + (line.argument ? std::string(" ") + line.argument : ""));
    EXPECT_EQ(folderSeenBy(program, line, elsewhere), expected);
  }
  std::filesystem::remove_all(elsewhere);
}

TEST(ExecutableFolder, HoldsTheRunningProgram) {
  const std::string folder = executableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_EQ(folder.find('\\'), std::string::npos);
  // Going through u8string makes the path read the bytes as UTF-8 on Windows, where a plain char
  // string would be taken in the system's code page.
  EXPECT_TRUE(
      std::filesystem::exists(std::filesystem::path(std::u8string(folder.begin(), folder.end()))));
}

}  // namespace
}  // namespace zorvan
