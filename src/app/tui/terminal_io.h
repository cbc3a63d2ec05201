// What the views need of a terminal: its keys and size, and a screen to
// show a grid of cells on. The curses terminal (terminal.h) is the one the
// program runs on; tests put their own in its place.
#pragma once

#include <string>

#include "app/tui/cell_grid.h"
#include "app/tui/keys.h"

namespace zorvan::tui {

class TerminalIo {
 public:
  virtual ~TerminalIo() = default;

  // Waits up to timeoutMs for a key; Kind::none when none came.
  virtual KeyEvent readKey(int timeoutMs) = 0;
  // Called right after an Escape was read: true when it was the Escape key
  // itself rather than the start of a key the terminal did not name.
  virtual bool escapeIsAlone() = 0;
  // True when the terminal is gone (hung up, closed).
  virtual bool hungUp() const = 0;

  // The screen's size now.
  virtual int rows() const = 0;
  virtual int columns() const = 0;
  // The look of ordinary text.
  virtual CellStyle normalStyle() const = 0;
  // Shows the grid, which has the screen's size, at once.
  virtual void show(const CellGrid& grid) = 0;
  // Brings what was shown out to the terminal before a wait.
  virtual void flush() = 0;
  // Sets the terminal's own title (UTF-8) where the terminal takes one.
  virtual void setTitle(const std::string& utf8Title) = 0;
};

}  // namespace zorvan::tui
