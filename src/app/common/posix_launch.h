// Launching a file on POSIX systems, for the launch directive of the window
// and the terminal front end alike.
#pragma once

#include <string>

namespace zorvan {

// Starts file, a name inside folder (both Windows-1251), with folder as its
// working directory: exactly folder/file, so a file of the root folder ("/")
// is never taken from the current folder. A relative folder lies in
// programFolder (the host's narrow form), never in the current folder (see
// launchFolder in launch_path.h). An empty folder makes file a bare
// name, looked up on the search path (PATH) as a shell looks up a command,
// in its absolute entries alone: an empty or relative entry, which would
// mean the current folder, is passed over. xdg-open is looked up the same
// way.
//
// The program runs in a session of its own, with default signal handling and
// its standard streams on /dev/null, so it neither draws over a terminal nor
// receives its Ctrl+C. An executable regular file runs itself; anything else
// (a document, a folder, a data file marked executable) is handed to
// xdg-open as one argument. No shell ever sees the name.
//
// False when the file does not exist or could not be started for any other
// reason (no permission, a folder that cannot be entered, no xdg-open).
bool launchDetached(const std::string& file, const std::string& folder,
                    const std::string& programFolder);

// Collects the programs started here that have ended, so none is left a
// zombie. Other children of the process are left alone.
void reapLaunchedPrograms();

}  // namespace zorvan
