// Which colours the screen is drawn in. Light grey on brown reads well where
// the terminal can show brown: with 256 colours or direct colour, and on the
// Linux console, whose colour 3 is brown. Most other 8-colour terminals show
// colour 3 as bright yellow, which makes light grey text unreadable, so they
// keep their own default colours.
#pragma once

#include <string_view>

namespace zorvan::tui {

enum class Palette {
  terminalDefault,  // no colour of ours
  brown8,           // colour 3 behind colour 7
  brown256,         // colour 94 behind colour 251
  brownDirect,      // RGB(134, 62, 34) behind RGB(200, 200, 200)
};

// colours: how many the terminal has (0 without colours); term: its TERM name.
Palette choosePalette(int colours, std::string_view term);

}  // namespace zorvan::tui
