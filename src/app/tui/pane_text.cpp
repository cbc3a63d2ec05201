#include "app/tui/pane_text.h"

#include <algorithm>
#include <iterator>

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

std::vector<std::string> visiblePaneLines(std::string_view text, std::size_t width,
                                          std::size_t height) {
  std::vector<std::string> lines = wrapPaneText(text, width);
  if (lines.size() > height) {
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(height));
  }
  return lines;
}

std::vector<std::string> scrolledPaneLines(std::string_view earlier, std::string_view pane,
                                           std::size_t width, std::size_t height, std::size_t* up) {
  std::vector<std::string> lines = wrapConversation(earlier, pane, columns(width)).lines;
  const std::size_t furthest = lines.size() > height ? lines.size() - height : 0;
  *up = std::min(*up, furthest);
  if (*up == 0) return {};
  const std::size_t end = lines.size() - *up;
  const std::size_t begin = end > height ? end - height : 0;
  return {std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(begin)),
          std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(end))};
}

std::size_t furthestScrollBack(std::string_view earlier, std::string_view pane, std::size_t width,
                               std::size_t height) {
  const std::size_t lines = wrapPaneText(earlier, width).size() + wrapPaneText(pane, width).size();
  return lines > height ? lines - height : 0;
}

}  // namespace zorvan::tui
