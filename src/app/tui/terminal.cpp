#include "app/tui/terminal.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace zorvan::tui {
namespace {

// Escape must close the program promptly; a real key sequence arrives well
// within this time.
constexpr int kEscapeDelayMs = 25;

// Brown and light grey: the exact colours on terminals with 256, the classic
// 8-colour brown (dark yellow) and white (light grey) elsewhere.
constexpr short kBrown256 = 94;
constexpr short kLightGrey256 = 251;

// Terminals known to take the xterm title sequence even when their terminfo
// entry does not say so.
bool knownToTakeTitles(std::string_view term) {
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

}  // namespace

Terminal::Terminal() {
  initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  if (has_colors()) {
    start_color();
    const bool many = COLORS >= 256;
    init_pair(1, many ? kLightGrey256 : COLOR_WHITE, many ? kBrown256 : COLOR_YELLOW);
    normal_ = static_cast<int>(COLOR_PAIR(1));
  }
  bkgdset(static_cast<chtype>(' ') | static_cast<chtype>(normal_));
  const char* term = std::getenv("TERM");
  titles_ = term != nullptr && knownToTakeTitles(term);
}

Terminal::~Terminal() { endwin(); }

KeyEvent Terminal::readKey(int timeoutMs) {
  timeout(timeoutMs);
  wint_t code = 0;
  const int result = get_wch(&code);
  if (result == KEY_CODE_YES) return {KeyEvent::Kind::function, static_cast<unsigned>(code)};
  if (result == OK) return {KeyEvent::Kind::character, static_cast<unsigned>(code)};
  return {};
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

void Terminal::setTitle(const std::string& utf8Title) {
  if (!titles_) return;
  // Curses has flushed its own output by now, so this cannot land inside one
  // of its sequences.
  writeAll("\033]2;" + utf8Title + "\007");
}

}  // namespace zorvan::tui
