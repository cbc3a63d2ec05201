// Launching a file on POSIX systems, for the launch directive of the window
// and the terminal front end alike.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zorvan {

// Launches files and keeps the programs it started until they have ended
// and are collected, so none is left a zombie. Other children of the
// process are left alone. The window and the terminal each own one; so does
// a test, which sees what its own launcher started.
class PosixLauncher {
 public:
  PosixLauncher() = default;
  // Collects what has ended by then; programs still running go on.
  ~PosixLauncher();
  PosixLauncher(const PosixLauncher&) = delete;
  PosixLauncher& operator=(const PosixLauncher&) = delete;

  // Starts file, a name inside folder (both Windows-1251), with folder as
  // its working directory: exactly folder/file, so a file of the root folder
  // ("/") is never taken from the current folder. A relative folder lies in
  // programFolder (the host's narrow form), never in the current folder (see
  // launchFolder in launch_path.h). An empty folder makes file a bare name,
  // looked up on the search path (PATH, or "/bin:/usr/bin" when it is not
  // set) as a shell looks up a command, in its absolute entries alone (see
  // app/common/path_search.h). xdg-open is looked up the same way.
  //
  // The program runs in a session of its own, with default signal handling
  // and its standard streams on /dev/null, so it neither draws over a
  // terminal nor receives its Ctrl+C. An executable regular file runs
  // itself; anything else (a document, a folder, a data file marked
  // executable) is handed to xdg-open as one argument. No shell ever sees
  // the name.
  //
  // False when the file does not exist or could not be started for any
  // other reason (no permission, a folder that cannot be entered, no
  // xdg-open); nothing was started then.
  bool launch(const std::string& file, const std::string& folder, const std::string& programFolder);

  // Collects the programs started here that have ended.
  void reap();

  // How many programs this launcher has started, and how many of them it
  // has not collected yet.
  std::size_t started() const { return started_; }
  std::size_t running() const { return programs_.size(); }

 private:
  // Runs the program at path (never looked up) with the one argument, in
  // workingDirectory unless it is empty. posix_spawn's result: 0 or an errno
  // value.
  int spawn(const std::string& path, const std::string& argument,
            const std::string& workingDirectory);
  // Hands path to the desktop's handler for its type.
  bool openWithDesktop(const std::string& path, const std::string& workingDirectory);

  // The programs started and not yet collected.
  std::vector<pid_t> programs_;
  std::size_t started_ = 0;
};

}  // namespace zorvan
