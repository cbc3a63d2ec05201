/*
 * Decides whether the terminal can be used, locale first and terminal second: the second stage's
 * messages are in Russian and need the UTF-8 character set the first one settles. The first
 * failure ends the check with its message, and a terminal description that loads is released again
 * before the result is returned.
 */
#include "app/tui/screen_check.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace zorvan::tui {
namespace {

bool characterSetIsUtf8() {
  const std::string_view set = nl_langinfo(CODESET);
  return set == "UTF-8" || set == "utf8";
}

}  // namespace

std::optional<std::string> prepareScreen() {
  if (!characterSetIsUtf8()) {
    // Copied now, because a later setlocale may overwrite the string that nl_langinfo returned.
    const std::string own = nl_langinfo(CODESET);
    bool switched = false;
    for (const char* name : {"C.UTF-8", "C.utf8"}) {
      if (std::setlocale(LC_CTYPE, name) != nullptr && characterSetIsUtf8()) {
        switched = true;
        break;
      }
    }
    if (!switched) {
      // Said in ASCII: this terminal could not show it in Russian.
      return "zorvan-tui: the character set " + own +
             " cannot show Russian text and the system has no UTF-8 locale (C.UTF-8) to use "
             "instead; start it under a UTF-8 locale such as LANG=ru_RU.UTF-8";
    }
  }

  const char* termVariable = std::getenv("TERM");
  const std::string term = termVariable != nullptr ? termVariable : "";
  int error = 0;
  // Given an error pointer, setupterm returns ERR for an unknown terminal; with a null one it
  // would print a message and exit.
  if (term.empty() || setupterm(term.c_str(), STDOUT_FILENO, &error) != OK) {
    return "zorvan-tui: терминал «" + term +
           "» неизвестен (переменная TERM); нужен терминал, описанный в terminfo, например "
           "xterm-256color";
  }
  const char* move = tigetstr("cup");
  // tigetstr gives null for an absent capability and -1 for a name that is not a string
  // capability.
  const bool addressable = move != nullptr && move != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!addressable) {
    return "zorvan-tui: терминал «" + term +
           "» не умеет ставить курсор в нужное место экрана, и программа не может на нём "
           "рисовать; нужен терминал вроде xterm (TERM=xterm-256color)";
  }
  return std::nullopt;
}

}  // namespace zorvan::tui
