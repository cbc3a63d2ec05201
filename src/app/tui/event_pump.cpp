#include "app/tui/event_pump.h"

#include "app/tui/close_request.h"
#include "app/tui/layout.h"

namespace zorvan::tui {
namespace {

// How long a wait for a key lasts before the pump looks at close requests
// and launched programs again; signals usually cut it short anyway.
constexpr int kKeyPollMs = 200;

}  // namespace

EventPump::EventPump(TerminalIo* io, Reaper reap) : io_(io), reap_(reap) {}

bool EventPump::screenFits() const { return layoutScreen(rows(), columns()).has_value(); }

void EventPump::redraw(Controller& controller) {
  grid_.resize(rows(), columns());
  controller.draw(grid_);
  io_->show(grid_);
  dirty_ = false;
}

void EventPump::runInFront(Controller& controller) {
  pasting_ = false;
  redraw(controller);
  run(controller);
  pasting_ = false;
}

void EventPump::run(Controller& controller) {
  while (!controller.done()) {
    if (reap_) reap_();
    if (closeRequested()) {
      if (controller.onCloseRequest()) continue;
      return;
    }
    // Keys already waiting (typing ahead, a paste) are all handled before
    // the screen is drawn again.
    const KeyEvent key = io_->readKey(dirty_ ? 0 : kKeyPollMs);
    if (key.kind == KeyEvent::Kind::none) {
      if (dirty_) {
        redraw(controller);
        continue;
      }
      // A paste whose end never came must not keep Enter from sending.
      if (pasting_) controller.onPasteCutShort();
      pasting_ = false;
      if (io_->hungUp()) requestClose();
      continue;
    }
    if (handleCommonKey(key)) continue;
    controller.onKey(key);
  }
}

bool EventPump::handleCommonKey(const KeyEvent& key) {
  switch (key.kind) {
    case KeyEvent::Kind::inputEnded:
      requestClose();
      return true;
    case KeyEvent::Kind::pasteStart:
    case KeyEvent::Kind::pasteEnd:
      pasting_ = key.kind == KeyEvent::Kind::pasteStart;
      pastedLine_.reset();
      pastedField_.reset();
      return true;
    default:
      break;
  }
  if (isFunction(key, kKeyResize)) {
    dirty_ = true;
    return true;
  }
  if (isCharacter(key, kCtrlC)) {
    requestClose();
    return true;
  }
  if (!notice_.empty() && (key.kind != KeyEvent::Kind::mouse || key.mouse.pressed)) {
    notice_.clear();
    dirty_ = true;
    return true;
  }
  return false;
}

}  // namespace zorvan::tui
