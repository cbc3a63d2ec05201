// The curses session on the terminal: set-up and restoring, reading keys,
// colours and the terminal's title. Everything that calls curses for input
// or set-up lives here; drawing lives in screen.cpp.
#pragma once

#include <string>

#include "app/tui/utf8_input.h"

namespace zorvan::tui {

struct MouseEvent {
  enum class Button { left, wheelUp, wheelDown, other };
  Button button = Button::other;
  bool pressed = false;  // a press rather than a release
  int row = 0;
  int column = 0;
};

// Function codes of our own, beyond every curses KEY_ code: Ctrl+Left and
// Ctrl+Right, which curses names only where the terminal description does.
inline constexpr unsigned kKeyWordLeft = 0x110000;
inline constexpr unsigned kKeyWordRight = 0x110001;

struct KeyEvent {
  enum class Kind {
    none,        // nothing came in time (or a signal cut the wait short)
    character,   // code is a Unicode character
    function,    // code is a curses KEY_ code
    mouse,       // mouse holds a button pressed or released, or the wheel
    pasteStart,  // the characters up to pasteEnd were pasted, not typed
    pasteEnd,
    inputEnded,  // the keyboard is gone: end of file, or the line hung up
  };
  Kind kind = Kind::none;
  unsigned code = 0;
  MouseEvent mouse;
};

class Terminal {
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
  KeyEvent readKey(int timeoutMs);
  // Called right after an Escape was read: true when it was the Escape key
  // itself. Alt+key and key sequences the terminal description does not
  // know arrive as Escape with more right behind it; those are read up and
  // dropped. A key that merely follows (another Escape, an arrow) is left
  // to be read.
  bool escapeIsAlone();
  // True when the terminal is gone (hung up, closed).
  bool hungUp() const;

  // The attribute of ordinary text: the colour pair, or nothing.
  int normalAttribute() const { return normal_; }

  // Sets the terminal's own title (UTF-8) where the terminal takes one.
  void setTitle(const std::string& utf8Title);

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
