// Launching a file for the launch directive: the terminal's name for the
// POSIX launcher it shares with the window.
#pragma once

#include <string>

namespace zorvan::tui {

// Starts file (a name inside folder, both Windows-1251; a relative folder
// lies in programFolder; an empty folder looks a bare name up on PATH) in a
// session of its own, its standard streams on /dev/null, so it neither draws
// over the screen nor receives the terminal's Ctrl+C. No shell is involved.
// False when the file does not exist or could not be started. See
// app/common/posix_launch.h.
bool launchDetached(const std::string& file, const std::string& folder,
                    const std::string& programFolder);

// Collects launched programs that have ended, so none is left a zombie.
void reapLaunchedPrograms();

}  // namespace zorvan::tui
