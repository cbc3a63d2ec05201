// Launching a file on Windows, for the launch directive of the window: the
// pair of the POSIX launcher (app/common/posix_launch.h), with the same
// shape, so that a front end holds whichever its system has.
#pragma once

#include <cstddef>
#include <string>

namespace zorvan::win32 {

class Win32Launcher {
 public:
  Win32Launcher() = default;
  Win32Launcher(const Win32Launcher&) = delete;
  Win32Launcher& operator=(const Win32Launcher&) = delete;

  // Starts file, a name inside folder (both Windows-1251), as Explorer
  // opens it: a program starts, a document opens in its program. No command
  // line is built. The shell gets the full path of a file that exists, so
  // that its own search (the current folder first) never chooses another
  // one. A relative folder lies in programFolder (the host's narrow form,
  // UTF-8), never in the current folder (see launchFolder in
  // app/common/launch_path.h), and is the program's working directory. An
  // empty folder makes file a bare name, looked up in the folders of PATH
  // alone, with the extensions of PATHEXT (".COM;.EXE;.BAT;.CMD" when it is
  // not set) for a name without one (see app/common/path_search.h).
  //
  // False when the file does not exist, when the shell would read an
  // environment variable ("%...%") into its path and so start another file,
  // or when it could not be started; the shell shows no message box of its
  // own, and nothing was started then.
  bool launch(const std::string& file, const std::string& folder, const std::string& programFolder);

  // The shell hands back no process of what it started: there is nothing
  // to collect, and nothing is kept running.
  void reap() {}

  // How many launches this launcher made, and how many programs it has not
  // collected (always none).
  std::size_t started() const { return started_; }
  std::size_t running() const { return 0; }

 private:
  std::size_t started_ = 0;
};

}  // namespace zorvan::win32
