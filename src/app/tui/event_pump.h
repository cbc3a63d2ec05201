// The terminal's one event pump: it waits for keys, draws the view in front
// when the screen is due, and handles what every view handles alike (the
// end of the input, a paste's bounds, a resize, Ctrl+C, a message box's
// dismissal, a close request, a hang-up) before the view's own keys. A view
// that opens another runs the pump again for it and carries on when that
// one is done.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/common/paste.h"
#include "app/tui/cell_grid.h"
#include "app/tui/keys.h"
#include "app/tui/terminal_io.h"

namespace zorvan::tui {

// One view of the screen: what it draws and what its keys do.
class Controller {
 public:
  virtual ~Controller() = default;
  // Draws the whole screen; the grid has the screen's size.
  virtual void draw(CellGrid& grid) = 0;
  // A key or mouse event that is not one every view handles alike.
  virtual void onKey(const KeyEvent& key) = 0;
  // True once the view is closed: the pump's run for it ends.
  virtual bool done() const = 0;
  // The program is asked to close: true when the view goes on and leads
  // the close itself (until done), false to end the run at once.
  virtual bool onCloseRequest() { return false; }
  // A paste whose end never came is taken as over.
  virtual void onPasteCutShort() {}
};

// Launched programs that have ended are collected while keys are awaited.
using Reaper = std::function<void()>;

class EventPump {
 public:
  // io must outlive the pump. reap, if given, is called on every turn of
  // the pump.
  explicit EventPump(TerminalIo* io, Reaper reap = nullptr);

  // Handles events for controller until it is done, or until a close
  // request it does not lead. Nested runs are the views it opens.
  void run(Controller& controller);
  // Runs controller in front of the screen, drawn at once and with no paste
  // under way, until it is done or a close request ends it; no paste is
  // under way after it either.
  void runInFront(Controller& controller);
  // Draws controller now and shows it.
  void redraw(Controller& controller);
  // The screen waits for a redraw, done before the next wait for a key.
  void setDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }

  TerminalIo& io() { return *io_; }
  int rows() const { return io_->rows(); }
  int columns() const { return io_->columns(); }
  // True when the screen's size takes the layout.
  bool screenFits() const;
  CellStyle normal() const { return io_->normalStyle(); }

  // Between the bounds of a paste: the keys were pasted, not typed.
  bool pasting() const { return pasting_; }
  // Ends a paste that is under way as the views open and close.
  void stopPasting() { pasting_ = false; }
  // The line breaks of the paste under way, joined as every front end joins
  // them.
  LineJoiner& pastedLine() { return pastedLine_; }
  // The rule of the editor field the paste under way goes to, from its
  // first character.
  std::optional<FieldPaster>& pastedField() { return pastedField_; }

  // A message in a box over the pane (Windows-1251): the next key or click
  // takes it away and does nothing else, as a message box's button would.
  const std::string& notice() const { return notice_; }
  void setNotice(std::string notice) { notice_ = std::move(notice); }

 private:
  // Events every view handles alike; true when key was one.
  bool handleCommonKey(const KeyEvent& key);

  TerminalIo* io_;
  Reaper reap_;
  CellGrid grid_{0, 0};
  bool dirty_ = false;
  bool pasting_ = false;
  LineJoiner pastedLine_;
  std::optional<FieldPaster> pastedField_;
  std::string notice_;
};

}  // namespace zorvan::tui
