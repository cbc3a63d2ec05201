/*
 * Signals and the program itself set one shared sig_atomic_t flag, a store that is allowed inside
 * a signal handler; nothing here clears it, so repeated requests merge into one.
 */
#include "app/tui/close_request.h"

#include <csignal>
#include <initializer_list>

namespace zorvan::tui {
namespace {

volatile std::sig_atomic_t closeFlag = 0;

void onCloseSignal(int) { closeFlag = 1; }

}  // namespace

void installCloseSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = onCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaction(signal, &action, nullptr);
}

bool closeRequested() { return closeFlag != 0; }

void requestClose() { closeFlag = 1; }

}  // namespace zorvan::tui
