// Whether this terminal can show the program at all, checked before curses
// starts and before any file is read or written.
#pragma once

#include <optional>
#include <string>

namespace zorvan::tui {

// Makes the character set of the screen UTF-8: the locale's own when it is
// UTF-8, otherwise C.UTF-8 where the system has it (Russian text cannot be
// shown or typed in a one-byte character set). Then looks the terminal up:
// drawing the screen needs cursor addressing. Returns, as one line, why the
// program cannot run here, or nothing when it can. setlocale(LC_ALL, "")
// must have run.
std::optional<std::string> prepareScreen();

}  // namespace zorvan::tui
