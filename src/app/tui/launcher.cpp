#include "app/tui/launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "text/cp1251.h"
#include "text/text_file.h"

extern char** environ;

namespace zorvan::tui {
namespace {

// Owns the attributes and file actions of one posix_spawn call.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

bool launchDetached(const std::string& file, const std::string& folder) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::absolute(
      hostPath(cp1251ToUtf8(folder.empty() ? file : folder + "/" + file)), error);
  if (error) return false;
  struct stat info = {};
  if (stat(target.c_str(), &info) != 0) return false;

  SpawnSetup setup;
  if (!folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&setup.actions_, hostPath(cp1251ToUtf8(folder)).c_str());
  }
  for (int fd = 0; fd <= 2; ++fd) {
    posix_spawn_file_actions_addopen(&setup.actions_, fd, "/dev/null",
                                     fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  // The launched program gets the default signal handling and an empty mask,
  // not this program's close handlers.
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGHUP, SIGTERM, SIGPIPE, SIGCHLD, SIGWINCH, SIGTSTP}) {
    sigaddset(&defaults, signal);
  }
  sigset_t emptyMask;
  sigemptyset(&emptyMask);
  posix_spawnattr_setsigdefault(&setup.attributes_, &defaults);
  posix_spawnattr_setsigmask(&setup.attributes_, &emptyMask);
  posix_spawnattr_setflags(&setup.attributes_,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  const std::string path = target.string();
  const bool runsItself = S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
  std::vector<char*> argv;
  std::string opener = "xdg-open";
  if (!runsItself) argv.push_back(opener.data());
  std::string argument = path;
  argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int result = runsItself ? posix_spawn(&child, path.c_str(), &setup.actions_,
                                              &setup.attributes_, argv.data(), environ)
                                : posix_spawnp(&child, opener.c_str(), &setup.actions_,
                                               &setup.attributes_, argv.data(), environ);
  return result == 0;
}

void reapLaunchedPrograms() {
  int status = 0;
  while (waitpid(-1, &status, WNOHANG) > 0) {
  }
}

}  // namespace zorvan::tui
