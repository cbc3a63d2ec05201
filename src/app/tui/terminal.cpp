#include "app/tui/terminal.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/tui/palette.h"

namespace zorvan::tui {
namespace {

// Escape must close the program promptly; a real key sequence arrives well
// within this time.
constexpr int kEscapeDelayMs = 25;
// The bytes of one character or one mouse report arrive together; this only
// bounds the wait for a sequence cut short.
constexpr int kSequenceMs = 50;

// Brown and light grey as direct colour numbers.
constexpr int rgbNumber(Rgb c) { return (c.red << 16) | (c.green << 8) | c.blue; }

// A palette entry redefined to an exact colour. Curses counts 0..1000, and
// the terminal description turns that back into 0..255 truncating, so the
// value is rounded up: 134 becomes 526, which comes back as 134.
void redefineEntry(int entry, Rgb c) {
  const auto scale = [](int channel) { return static_cast<short>((channel * 1000 + 254) / 255); };
  init_color(static_cast<short>(entry), scale(c.red), scale(c.green), scale(c.blue));
}

// Key codes of our own for sequences the terminal description may not name:
// the start and end of a bracketed paste, and the start of an SGR mouse
// report when the description expects the older mouse format.
constexpr int kKeyPasteStart = KEY_MAX + 1;
constexpr int kKeyPasteEnd = KEY_MAX + 2;
constexpr int kKeySgrMouse = KEY_MAX + 3;
// Ctrl+Left and Ctrl+Right as xterm and its followers send them.
constexpr int kKeyCtrlLeft = KEY_MAX + 4;
constexpr int kKeyCtrlRight = KEY_MAX + 5;

// Terminals known to take xterm's sequences (the title, bracketed paste)
// even when their terminfo entry does not say so.
bool knownXtermLike(std::string_view term) {
  for (std::string_view prefix : {"xterm", "screen", "tmux", "rxvt", "alacritty", "foot", "kitty",
                                  "vte", "gnome", "konsole", "st-"}) {
    if (term.starts_with(prefix)) return true;
  }
  return false;
}

void writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A terminfo string capability, or nothing when absent.
std::string_view capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

KeyEvent character(char32_t code) { return {KeyEvent::Kind::character, code, {}}; }

// A curses key code as the program's own.
unsigned functionCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(12)) return functionKey(code - KEY_F(1) + 1);
  switch (code) {
    case KEY_ENTER:
      return kKeyEnter;
    case KEY_UP:
      return kKeyUp;
    case KEY_DOWN:
      return kKeyDown;
    case KEY_LEFT:
      return kKeyLeft;
    case KEY_RIGHT:
      return kKeyRight;
    case KEY_HOME:
      return kKeyHome;
    case KEY_END:
      return kKeyEnd;
    case KEY_PPAGE:
      return kKeyPageUp;
    case KEY_NPAGE:
      return kKeyPageDown;
    case KEY_BACKSPACE:
      return kKeyBackspace;
    case KEY_DC:
      return kKeyDelete;
    case KEY_BTAB:
      return kKeyBackTab;
    case KEY_RESIZE:
      return kKeyResize;
    default:
      return kKeyOther;
  }
}

int cursesAttributes(CellStyle style) {
  int attributes = style.pair != 0 ? static_cast<int>(COLOR_PAIR(style.pair)) : 0;
  if (style.bold) attributes |= static_cast<int>(A_BOLD);
  if (style.reverse) attributes |= static_cast<int>(A_REVERSE);
  if (style.underline) attributes |= static_cast<int>(A_UNDERLINE);
  return attributes;
}

void setColours(Palette palette, int* normal) {
  switch (palette) {
    case Palette::brownDirect:
      start_color();
      init_extended_pair(1, rgbNumber(kLightGrey), rgbNumber(kBrown));
      break;
    case Palette::brownRedefined: {
      start_color();
      const ColourPair pair = redefinedPair();
      redefineEntry(pair.foreground, kLightGrey);
      redefineEntry(pair.background, kBrown);
      init_pair(1, static_cast<short>(pair.foreground), static_cast<short>(pair.background));
      break;
    }
    case Palette::brown256: {
      start_color();
      const ColourPair pair = nearestReadablePair();
      init_pair(1, static_cast<short>(pair.foreground), static_cast<short>(pair.background));
      break;
    }
    case Palette::brown8:
      start_color();
      init_pair(1, COLOR_WHITE, COLOR_YELLOW);
      break;
    case Palette::terminalDefault:
      // Colours were started only to learn how many there are: the
      // terminal's own stay in use.
      if (has_colors()) use_default_colors();
      return;
  }
  *normal = static_cast<int>(COLOR_PAIR(1));
}

}  // namespace

Terminal::Terminal() {
  const char* colorTerm = std::getenv("COLORTERM");
  const std::string direct =
      directColourTerm(std::getenv("TERM") != nullptr ? std::getenv("TERM") : "",
                       colorTerm != nullptr ? colorTerm : "");
  // A terminal that takes 24-bit colour under a 256-colour description is
  // driven by the description of its direct colours, where the system has it.
  if (direct.empty() || newterm(direct.c_str(), stdout, stdin) == nullptr) initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  const char* termVariable = std::getenv("TERM");
  const std::string_view term = termVariable != nullptr ? termVariable : "";
  // The number of colours is known only once colours are started.
  int colours = 0;
  if (has_colors()) {
    start_color();
    colours = COLORS;
  }
  setColours(choosePalette({colours, colours > 0 && can_change_color(), term}), &normal_);
  bkgdset(static_cast<chtype>(' ') | static_cast<chtype>(normal_));
  titles_ = knownXtermLike(term);

  const std::string_view mouseKey = capability("kmous");
  if (!mouseKey.empty()) {
    mouse_ = true;
    // Presses and releases as they happen, not merged into clicks later.
    mouseinterval(0);
    mousemask(ALL_MOUSE_EVENTS, nullptr);
    if (mouseKey != "\033[<") {
      // Ask for the SGR format, which has no column limit, and read it here.
      sgrMouseOfOurOwn_ = true;
      define_key("\033[<", kKeySgrMouse);
    }
  }
  pastes_ = titles_ || mouse_;
  if (pastes_) {
    define_key("\033[200~", kKeyPasteStart);
    define_key("\033[201~", kKeyPasteEnd);
  }
  // The description's names first; xterm's sequences for terminals whose
  // description has none.
  wordLeftCode_ = std::max(key_defined("\033[1;5D"), 0);
  wordRightCode_ = std::max(key_defined("\033[1;5C"), 0);
  if (wordLeftCode_ == 0) define_key("\033[1;5D", kKeyCtrlLeft);
  if (wordRightCode_ == 0) define_key("\033[1;5C", kKeyCtrlRight);
  for (const char* name : {"kLFT5", "kRIT5"}) {
    const std::string_view sequence = capability(name);
    if (sequence.empty()) continue;
    const int code = key_defined(std::string(sequence).c_str());
    if (code > 0) (name[1] == 'L' ? wordLeftCode_ : wordRightCode_) = code;
  }
  refresh();
  if (sgrMouseOfOurOwn_) writeAll("\033[?1006h");
  if (pastes_) writeAll("\033[?2004h");
}

Terminal::~Terminal() {
  endwin();
  if (pastes_) writeAll("\033[?2004l");
  if (sgrMouseOfOurOwn_) writeAll("\033[?1006l");
  if (mouse_) writeAll("\033[?1000l");
}

KeyEvent Terminal::readKey(int timeoutMs) {
  for (;;) {
    timeout(utf8_.pending() ? kSequenceMs : timeoutMs);
    const int code = getch();
    if (code == ERR) {
      if (utf8_.pending()) return character(utf8_.finish().code);
      if (inputEnded()) return {KeyEvent::Kind::inputEnded, 0, {}};
      return {};
    }
    if (code > 0xFF && utf8_.pending()) {
      ungetch(code);
      return character(utf8_.finish().code);
    }
    switch (code) {
      case kKeyPasteStart:
        return {KeyEvent::Kind::pasteStart, 0, {}};
      case kKeyPasteEnd:
        return {KeyEvent::Kind::pasteEnd, 0, {}};
      case kKeySgrMouse:
        return readSgrMouse();
      case KEY_MOUSE:
        return readCursesMouse();
      default:
        break;
    }
    if (code == kKeyCtrlLeft || (wordLeftCode_ != 0 && code == wordLeftCode_)) {
      return {KeyEvent::Kind::function, kKeyWordLeft, {}};
    }
    if (code == kKeyCtrlRight || (wordRightCode_ != 0 && code == wordRightCode_)) {
      return {KeyEvent::Kind::function, kKeyWordRight, {}};
    }
    if (code > 0xFF) return {KeyEvent::Kind::function, functionCode(code), {}};
    const Utf8Input::Step step = utf8_.feed(static_cast<unsigned char>(code));
    if (step.feedAgain) ungetch(code);
    if (step.done) return character(step.code);
  }
}

// An SGR mouse report after its "ESC [ <": button;column;row, then "M" for a
// press or "m" for a release; the numbers count from 1.
KeyEvent Terminal::readSgrMouse() {
  int numbers[3] = {0, 0, 0};
  int at = 0;
  timeout(kSequenceMs);
  for (int length = 0; length < 24; ++length) {
    const int code = getch();
    if (code >= '0' && code <= '9') {
      numbers[at] = numbers[at] * 10 + (code - '0');
      if (numbers[at] > 100000) return {};
    } else if (code == ';' && at < 2) {
      ++at;
    } else if ((code == 'M' || code == 'm') && at == 2) {
      KeyEvent event{KeyEvent::Kind::mouse, 0, {}};
      event.mouse.pressed = code == 'M';
      event.mouse.column = numbers[1] - 1;
      event.mouse.row = numbers[2] - 1;
      // Shift, Alt and Ctrl add 4, 8 and 16; motion adds 32.
      const int button = numbers[0] & ~(4 | 8 | 16);
      if (button == 0) event.mouse.button = MouseEvent::Button::left;
      if (button == 64) event.mouse.button = MouseEvent::Button::wheelUp;
      if (button == 65) event.mouse.button = MouseEvent::Button::wheelDown;
      return event;
    } else {
      if (code != ERR) ungetch(code);
      return {};
    }
  }
  return {};
}

KeyEvent Terminal::readCursesMouse() {
  MEVENT report{};
  if (getmouse(&report) != OK) return {};
  KeyEvent event{KeyEvent::Kind::mouse, 0, {}};
  event.mouse.row = report.y;
  event.mouse.column = report.x;
  const mmask_t state = report.bstate;
  if ((state & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0) {
    event.mouse.button = MouseEvent::Button::left;
    event.mouse.pressed = true;
  } else if ((state & BUTTON1_RELEASED) != 0) {
    event.mouse.button = MouseEvent::Button::left;
  } else if ((state & BUTTON4_PRESSED) != 0) {
    event.mouse.button = MouseEvent::Button::wheelUp;
    event.mouse.pressed = true;
  } else if ((state & BUTTON5_PRESSED) != 0) {
    event.mouse.button = MouseEvent::Button::wheelDown;
    event.mouse.pressed = true;
  }
  return event;
}

// Called when no key came: true when none ever will. A hung-up terminal
// says so to poll; a file or /dev/null at its end reads as ready with
// nothing in it.
bool Terminal::inputEnded() {
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) return false;
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
  if ((input.revents & POLLIN) == 0) return false;
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0) return waiting == 0;
  unsigned char byte = 0;
  const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
  if (got == 1) {
    ungetch(byte);
    return false;
  }
  return got == 0 || (errno != EAGAIN && errno != EINTR);
}

bool Terminal::escapeIsAlone() {
  nodelay(stdscr, TRUE);
  wint_t next = 0;
  const int result = get_wch(&next);
  bool alone = true;
  if (result == KEY_CODE_YES) {
    ungetch(static_cast<int>(next));
  } else if (result == OK && next == 0x1B) {
    unget_wch(next);
  } else if (result == OK) {
    alone = false;
    // The rest of a control sequence: ESC [ parameters final, or ESC O x.
    if (next == '[') {
      while (get_wch(&next) == OK && !(next >= 0x40 && next <= 0x7E)) {
      }
    } else if (next == 'O') {
      get_wch(&next);
    }
  }
  nodelay(stdscr, FALSE);
  return alone;
}

bool Terminal::hungUp() const {
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) < 0) return false;
  return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int Terminal::rows() const { return LINES; }

int Terminal::columns() const { return COLS; }

void Terminal::show(const CellGrid& grid) {
  erase();
  for (int row = 0; row < grid.rows(); ++row) {
    for (int column = 0; column < grid.columns(); ++column) {
      const Cell& cell = grid.at(row, column);
      if (!cell.drawn) continue;
      attr_set(static_cast<attr_t>(cursesAttributes(cell.style)), 0, nullptr);
      switch (cell.character) {
        case kFrameHorizontal:
          mvhline_set(row, column, WACS_HLINE, 1);
          break;
        case kFrameVertical:
          mvvline_set(row, column, WACS_VLINE, 1);
          break;
        case kFrameUpperLeft:
          mvadd_wch(row, column, WACS_ULCORNER);
          break;
        case kFrameUpperRight:
          mvadd_wch(row, column, WACS_URCORNER);
          break;
        case kFrameLowerLeft:
          mvadd_wch(row, column, WACS_LLCORNER);
          break;
        case kFrameLowerRight:
          mvadd_wch(row, column, WACS_LRCORNER);
          break;
        default: {
          const auto character = static_cast<wchar_t>(cell.character);
          mvaddnwstr(row, column, &character, 1);
        }
      }
    }
  }
  curs_set(grid.cursorVisible() ? 1 : 0);
  move(grid.cursorRow(), grid.cursorColumn());
  refresh();
}

void Terminal::flush() { doupdate(); }

void Terminal::setTitle(const std::string& utf8Title) {
  if (!titles_) return;
  // Curses has flushed its own output by now, so this cannot land inside one
  // of its sequences.
  writeAll("\033]2;" + utf8Title + "\007");
}

}  // namespace zorvan::tui
