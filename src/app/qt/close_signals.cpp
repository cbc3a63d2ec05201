#include "app/qt/close_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cassert>
#include <cerrno>

namespace zorvan::qt {
namespace {

constexpr int kSignals[kCloseSignalCount] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The pipe's write end, for the handler.
volatile sig_atomic_t writeEnd = -1;

extern "C" void onCloseSignal(int signalNumber) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  // A full pipe drops the byte: a close is pending already.
  [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

CloseSignals::CloseSignals(QObject* parent) : QObject(parent) {
  assert(writeEnd == -1);
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  writeEnd = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &CloseSignals::drain);

  struct sigaction action = {};
  action.sa_handler = onCloseSignal;
  sigemptyset(&action.sa_mask);
  // System calls interrupted by the signal carry on as if nothing happened.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < kCloseSignalCount; ++i) sigaction(kSignals[i], &action, &previous_[i]);
  installed_ = true;
}

CloseSignals::~CloseSignals() {
  if (installed_) {
    for (int i = 0; i < kCloseSignalCount; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  }
  writeEnd = -1;
  for (int fd : pipe_) {
    if (fd >= 0) close(fd);
  }
}

void CloseSignals::drain() {
  unsigned char byte = 0;
  while (read(pipe_[0], &byte, 1) == 1) emit closeRequested(byte);
}

}  // namespace zorvan::qt
