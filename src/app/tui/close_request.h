// Requests to close the program that arrive outside the keyboard: Ctrl+C
// (SIGINT), Ctrl+\ (SIGQUIT), a hang-up of the terminal (SIGHUP) and
// SIGTERM. The handlers only set a flag; the main loop sees it and closes
// through the dialog's cancel path, so the files are written by the ordinary
// shut-down, never inside a signal handler.
#pragma once

namespace zorvan::tui {

// Installs the handlers, without SA_RESTART so that a blocking read of the
// keyboard returns at once.
void installCloseSignalHandlers();

// True once a close has been requested; stays true.
bool closeRequested();

// Requests a close from the program itself (the terminal went away).
void requestClose();

}  // namespace zorvan::tui
