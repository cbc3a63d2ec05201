// Which colours the screen is drawn in: light grey RGB(200, 200, 200) on
// brown RGB(134, 62, 34), as exactly as the terminal allows. Where the
// terminal takes any 24-bit colour, or lets its palette entries be redefined,
// the exact colours; with 256 fixed colours, the pair of palette entries
// nearest to them that keeps text readable (a contrast of at least 4.5:1,
// which the exact pair has: 4.6:1); on the Linux console, its colour 3, a
// brown. Most other 8-colour terminals show colour 3 as bright yellow, which
// makes light grey text unreadable, so they keep their own default colours.
#pragma once

#include <string>
#include <string_view>

#include "app/common/look.h"

namespace zorvan::tui {

// The window's colours, by what they look like.
inline constexpr Rgb kBrown = kBackground;
inline constexpr Rgb kLightGrey = kForeground;

// The colour an entry 16..255 of the 256-colour palette has in xterm and the
// terminals that copy it: the 6x6x6 cube, then the 24 greys.
Rgb xtermColour(int index);

// Two palette entries: text on background.
struct ColourPair {
  int foreground = 0;
  int background = 0;
  bool operator==(const ColourPair&) const = default;
};

// Among entries 16..255, the pair nearest to light grey on brown (the sum of
// the two colour differences, CIE76 in L*a*b*) whose contrast is at least
// 4.5:1.
ColourPair nearestReadablePair();

// The entries redefined to the exact colours where the terminal allows it:
// the nearest readable pair, so that a terminal that takes the request but
// does not carry it out still shows readable text.
inline ColourPair redefinedPair() { return nearestReadablePair(); }

enum class Palette {
  terminalDefault,  // no colour of ours
  brown8,           // colour 3 behind colour 7
  brown256,         // nearestReadablePair()
  brownRedefined,   // redefinedPair(), its entries set to the exact colours
  brownDirect,      // RGB(134, 62, 34) behind RGB(200, 200, 200)
};

struct TerminalColours {
  int colours = 0;               // how many (0 without colours)
  bool canChangeColour = false;  // curses may redefine palette entries
  std::string_view term;         // TERM
};
Palette choosePalette(const TerminalColours& terminal);

// The terminal description to start curses with instead of TERM's: its
// direct-colour sibling ("xterm-256color" gives "xterm-direct") when
// COLORTERM says the terminal takes 24-bit colour ("truecolor", "24bit") and
// TERM names an xterm. Empty otherwise; the caller falls back to TERM when
// the system has no such description.
std::string directColourTerm(std::string_view term, std::string_view colorTerm);

}  // namespace zorvan::tui
