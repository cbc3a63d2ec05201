// The curses session on the terminal: set-up and restoring, reading keys,
// colours and the terminal's title. Everything that calls curses for input
// or set-up lives here; drawing lives in screen.cpp.
#pragma once

#include <string>

namespace zorvan::tui {

struct KeyEvent {
  enum class Kind { none, character, function };
  Kind kind = Kind::none;
  // A Unicode character for Kind::character, a curses KEY_ code otherwise.
  unsigned code = 0;
};

class Terminal {
 public:
  // Starts curses on the terminal: keys one at a time without echo, Ctrl+C
  // still a signal, a prompt Escape, and light grey on brown where the
  // terminal has colours. The locale must already be set.
  Terminal();
  // Gives the terminal back as it was.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Waits up to timeoutMs for a key; Kind::none when none came (a timeout,
  // a signal, or a terminal that went away).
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
  int normal_ = 0;
  bool titles_ = false;
};

}  // namespace zorvan::tui
