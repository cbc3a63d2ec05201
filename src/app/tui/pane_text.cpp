/*
 * Wraps text through the shared wrapText, giving it one constant limit in place of measuring each
 * piece.
 */
#include "app/tui/pane_text.h"

#include "app/common/scroll_back.h"

namespace zorvan::tui {
namespace {

LineFit columns(std::size_t width) {
  return [width](std::string_view) { return width; };
}

}  // namespace

std::vector<std::string> wrapPaneText(std::string_view text, std::size_t width) {
  return wrapText(text, columns(width));
}

}  // namespace zorvan::tui
