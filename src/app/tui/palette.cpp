#include "app/tui/palette.h"

namespace zorvan::tui {
namespace {

// A terminal that takes any 24-bit colour as a colour number.
constexpr int kDirectColours = 1 << 24;

bool isLinuxConsole(std::string_view term) { return term == "linux" || term.starts_with("linux-"); }

}  // namespace

Palette choosePalette(int colours, std::string_view term) {
  if (colours >= kDirectColours) return Palette::brownDirect;
  if (colours >= 256) return Palette::brown256;
  if (colours >= 8 && isLinuxConsole(term)) return Palette::brown8;
  return Palette::terminalDefault;
}

}  // namespace zorvan::tui
