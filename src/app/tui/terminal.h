// The curses session on the terminal: set-up and restoring, reading keys,
// colours, copying the drawn grid of cells to the screen, and the terminal's
// title. The program's one file that calls curses once it runs.
#pragma once

#include <string>

#include "app/tui/terminal_io.h"
#include "app/tui/utf8_input.h"

namespace zorvan::tui {

class Terminal : public TerminalIo {
 public:
  // Starts curses on the terminal: keys one at a time without echo, Ctrl+C
  // still a signal, a prompt Escape, light grey on brown where the terminal
  // shows it well (see palette.h), mouse reporting where the terminal has
  // it, and bracketed paste on terminals that take xterm's sequences. The
  // locale must already be set, with a UTF-8 character set.
  Terminal();
  // Gives the terminal back as it was.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Waits up to timeoutMs for a key, read from UTF-8: a byte that cannot be
  // part of a character comes as "?" and the input after it as usual.
  KeyEvent readKey(int timeoutMs) override;
  // Called right after an Escape was read: true when it was the Escape key
  // itself. Alt+key and key sequences the terminal description does not
  // know arrive as Escape with more right behind it; those are read up and
  // dropped. A key that merely follows (another Escape, an arrow) is left
  // to be read.
  bool escapeIsAlone() override;
  bool hungUp() const override;

  int rows() const override;
  int columns() const override;
  // Ordinary text in the colour pair, or in the terminal's own colours.
  CellStyle normalStyle() const override { return {normal_ != 0 ? 1 : 0}; }
  // Writes the cells drawn, frames in the terminal's line characters, and
  // puts the cursor where the grid has it.
  void show(const CellGrid& grid) override;
  void flush() override;
  void setTitle(const std::string& utf8Title) override;

 private:
  bool inputEnded();
  KeyEvent readSgrMouse();
  KeyEvent readCursesMouse();

  int normal_ = 0;
  // The codes curses gives Ctrl+Left and Ctrl+Right by the terminal's
  // description, or 0.
  int wordLeftCode_ = 0;
  int wordRightCode_ = 0;
  bool titles_ = false;
  bool pastes_ = false;
  bool mouse_ = false;
  bool sgrMouseOfOurOwn_ = false;
  Utf8Input utf8_;
};

}  // namespace zorvan::tui
