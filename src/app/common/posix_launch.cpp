#include "app/common/posix_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <system_error>
#include <vector>

#include "app/common/launch_path.h"
#include "app/common/path_search.h"
#include "text/cp1251.h"
#include "text/text_file.h"

extern char** environ;

namespace zorvan {
namespace {

// The attributes and file actions of one posix_spawn call: a session of its
// own, default signal handling and an empty mask (not this program's close
// handlers), standard streams on /dev/null, and the working directory.
class SpawnSetup {
 public:
  explicit SpawnSetup(const std::string& workingDirectory) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    if (!workingDirectory.empty()) {
      posix_spawn_file_actions_addchdir_np(&actions_, workingDirectory.c_str());
    }
    for (int fd = 0; fd <= 2; ++fd) {
      posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                       0);
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE, SIGCHLD, SIGWINCH, SIGTSTP,
                       SIGTTIN, SIGTTOU}) {
      sigaddset(&defaults, signal);
    }
    sigset_t emptyMask;
    sigemptyset(&emptyMask);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &emptyMask);
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Runs the program at path (never looked up) with the one argument.
  // Returns posix_spawn's result: 0 or an errno value; *child is the
  // program's process on success.
  int spawn(const std::string& path, const std::string& argument, pid_t* child) {
    std::string name = path;
    std::string only = argument;
    std::vector<char*> argv = {name.data()};
    if (!only.empty()) argv.push_back(only.data());
    argv.push_back(nullptr);
    return posix_spawn(child, name.c_str(), &actions_, &attributes_, argv.data(), environ);
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// The search path when PATH is not set, as the C library has it.
constexpr const char* kDefaultSearchPath = "/bin:/usr/bin";

// The executable regular file that a bare name names on the search path, or
// nothing.
std::optional<std::string> findProgram(const std::string& name) {
  const char* variable = std::getenv("PATH");
  return findOnSearchPath(name, variable != nullptr ? variable : kDefaultSearchPath,
                          [](const std::string& candidate) {
                            struct stat info = {};
                            return stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                                   access(candidate.c_str(), X_OK) == 0;
                          });
}

}  // namespace

PosixLauncher::~PosixLauncher() { reap(); }

bool PosixLauncher::launch(const std::string& file, const std::string& folder,
                           const std::string& programFolder) {
  reap();
  if (file.empty()) return false;
  // The answer names the file in Windows-1251; the file system names it in
  // UTF-8.
  const std::filesystem::path name = hostPath(cp1251ToUtf8(file));
  if (folder.empty()) {
    // A bare name: the search path alone, as a shell finds a command. A file
    // of the current folder is not taken, as a shell would not take it either.
    const std::optional<std::string> program = findProgram(name.string());
    if (!program) return false;
    return spawn(*program, "", "") == 0;
  }

  std::error_code error;
  const std::filesystem::path directory =
      hostPath(launchFolder(folder, programFolder, PathStyle::posix));
  const std::filesystem::path target = std::filesystem::absolute(directory / name, error);
  if (error) return false;
  struct stat info = {};
  if (stat(target.c_str(), &info) != 0) return false;

  const std::string path = target.string();
  if (S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0) {
    const int result = spawn(path, "", directory.string());
    // A file marked executable that the system cannot run (a document that
    // came from another system with its mode bits) is opened as a document.
    if (result != ENOEXEC) return result == 0;
  }
  return openWithDesktop(path, directory.string());
}

int PosixLauncher::spawn(const std::string& path, const std::string& argument,
                         const std::string& workingDirectory) {
  SpawnSetup setup(workingDirectory);
  pid_t child = 0;
  const int result = setup.spawn(path, argument, &child);
  if (result == 0) {
    programs_.push_back(child);
    ++started_;
  }
  return result;
}

bool PosixLauncher::openWithDesktop(const std::string& path, const std::string& workingDirectory) {
  const std::optional<std::string> handler = findProgram("xdg-open");
  if (!handler) return false;
  return spawn(*handler, path, workingDirectory) == 0;
}

void PosixLauncher::reap() {
  programs_.erase(std::remove_if(programs_.begin(), programs_.end(),
                                 [](pid_t child) {
                                   int status = 0;
                                   const pid_t result = waitpid(child, &status, WNOHANG);
                                   // Ended, or not ours to wait for any more.
                                   return result == child || (result < 0 && errno == ECHILD);
                                 }),
                  programs_.end());
}

}  // namespace zorvan
