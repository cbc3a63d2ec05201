#include "app/tui/pane_text.h"

#include <algorithm>
#include <iterator>

namespace zorvan::tui {
namespace {

void wrapLine(std::string_view line, std::size_t width, std::vector<std::string>* out) {
  std::size_t pos = 0;
  while (line.size() - pos > width) {
    // A blank just past the last column is as good a break as one inside.
    const std::size_t blank = line.substr(pos, width + 1).rfind(' ');
    std::size_t end = pos + width;
    std::size_t next = end;
    if (blank != std::string_view::npos && blank > 0) {
      end = pos + blank;
      while (end > pos && line[end - 1] == ' ') --end;
      next = pos + blank;
      while (next < line.size() && line[next] == ' ') ++next;
      if (end == pos) end = pos + blank;  // nothing but blanks before the break
    }
    out->emplace_back(line.substr(pos, end - pos));
    pos = next;
    if (pos == line.size()) return;
  }
  out->emplace_back(line.substr(pos));
}

}  // namespace

std::vector<std::string> wrapPaneText(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  if (width == 0) width = 1;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    wrapLine(text.substr(start, end - start), width, &lines);
    start = end + 1;
  }
  return lines;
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
  std::vector<std::string> lines = wrapPaneText(earlier, width);
  std::vector<std::string> paneLines = wrapPaneText(pane, width);
  lines.insert(lines.end(), std::make_move_iterator(paneLines.begin()),
               std::make_move_iterator(paneLines.end()));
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
