// The ordinary ways of ending a program from outside the window: SIGTERM
// (kill, a log-out), SIGHUP (the session going away), SIGINT (Ctrl+C in the
// terminal that started it) and SIGQUIT (Ctrl+\ there, which would otherwise
// end the program with a core dump and nothing saved). Each becomes a Qt
// signal on the event loop, so the window closes through its cancel path and
// saves as when the person closes it.
#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;

namespace zorvan::qt {

inline constexpr int kCloseSignalCount = 4;

class CloseSignals : public QObject {
  Q_OBJECT

 public:
  // Takes over the four signals until destroyed; then the handling they had
  // before comes back. One instance at a time.
  explicit CloseSignals(QObject* parent = nullptr);
  ~CloseSignals() override;

  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;

 signals:
  // One of the signals arrived; emitted from the event loop, never from the
  // signal handler.
  void closeRequested(int signalNumber);

 private:
  void drain();

  // The handler writes the signal's number into the pipe, which is all it
  // may safely do; the notifier reads it on the event loop.
  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  struct sigaction previous_[kCloseSignalCount] = {};
  bool installed_ = false;
};

}  // namespace zorvan::qt
