// What the keyboard and the mouse bring, apart from curses: the terminal
// reads them (terminal.h) and the views' key tables take them.
#pragma once

#include <cstdint>

namespace zorvan::tui {

struct MouseEvent {
  enum class Button { left, wheelUp, wheelDown, other };
  Button button = Button::other;
  bool pressed = false;  // a press rather than a release
  int row = 0;
  int column = 0;
};

// The function keys the program knows, as codes of our own beyond every
// Unicode character. A key the program does not know comes as kKeyOther.
enum FunctionKey : unsigned {
  kKeyEnter = 0x110000,  // the keypad's Enter
  kKeyUp,
  kKeyDown,
  kKeyLeft,
  kKeyRight,
  kKeyHome,
  kKeyEnd,
  kKeyPageUp,
  kKeyPageDown,
  kKeyBackspace,
  kKeyDelete,
  kKeyBackTab,
  kKeyWordLeft,   // Ctrl+Left
  kKeyWordRight,  // Ctrl+Right
  kKeyResize,     // the terminal changed its size
  kKeyOther,
  kKeyF1 = 0x110100,  // F1..F12 follow one another
};

constexpr unsigned functionKey(int number) { return kKeyF1 + static_cast<unsigned>(number - 1); }

struct KeyEvent {
  enum class Kind {
    none,        // nothing came in time (or a signal cut the wait short)
    character,   // code is a Unicode character
    function,    // code is a FunctionKey
    mouse,       // mouse holds a button pressed or released, or the wheel
    pasteStart,  // the characters up to pasteEnd were pasted, not typed
    pasteEnd,
    inputEnded,  // the keyboard is gone: end of file, or the line hung up
  };
  Kind kind = Kind::none;
  unsigned code = 0;
  MouseEvent mouse;
};

inline KeyEvent characterKey(char32_t c) { return {KeyEvent::Kind::character, c, {}}; }
inline KeyEvent functionKeyEvent(unsigned code) { return {KeyEvent::Kind::function, code, {}}; }

inline constexpr char32_t kEscape = 0x1B;
inline constexpr char32_t kCtrlC = 0x03;
inline constexpr char32_t kTab = 0x09;
inline constexpr char32_t kBackspaceCtrlH = 0x08;
inline constexpr char32_t kDeleteChar = 0x7F;

inline bool isCharacter(const KeyEvent& key, char32_t c) {
  return key.kind == KeyEvent::Kind::character && key.code == c;
}

inline bool isFunction(const KeyEvent& key, unsigned code) {
  return key.kind == KeyEvent::Kind::function && key.code == code;
}

// Enter from the main keyboard (CR or LF) or the keypad.
inline bool isEnter(const KeyEvent& key) {
  return isFunction(key, kKeyEnter) || isCharacter(key, '\r') || isCharacter(key, '\n');
}

}  // namespace zorvan::tui
