// Launching a file the way a desktop does, for the launch directive.
#pragma once

#include <string>

namespace zorvan::tui {

// Starts file (a name inside folder, both Windows-1251) in a session of its
// own, with folder as its working directory and its standard streams on
// /dev/null, so it neither draws over the screen nor receives the
// terminal's Ctrl+C. An executable regular file runs itself; anything else is
// handed to xdg-open as one argument. No shell is involved. False when the
// file does not exist or the program cannot be started.
bool launchDetached(const std::string& file, const std::string& folder);

// Collects launched programs that have ended, so none is left a zombie.
void reapLaunchedPrograms();

}  // namespace zorvan::tui
