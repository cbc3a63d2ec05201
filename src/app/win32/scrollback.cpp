/*
 * Splits the conversation into lines and works out which run of whole lines fits the pane. The
 * view is described by one number, bottom_, and its first line is found afresh by measuring
 * upwards from there. Scrolling back stops at topmostBottom, so the oldest view still fills the
 * pane; scrolling forward stops at the line count, which ends the scrolled view.
 */
#include "app/win32/scrollback.h"

#include <algorithm>
#include <utility>

namespace zorvan::win32 {

Scrollback::Scrollback(LineHeight lineHeight, int paneHeight)
    : lineHeight_(std::move(lineHeight)), paneHeight_(paneHeight) {}

void Scrollback::setConversation(std::string_view conversation) {
  lines_.clear();
  std::size_t start = 0;
  while (start < conversation.size()) {
    // "a\n\nb\n" gives "a", "" and "b": blank lines are kept, but a final newline adds no line.
    std::size_t end = conversation.find('\n', start);
    if (end == std::string_view::npos) end = conversation.size();
    lines_.emplace_back(conversation.substr(start, end - start));
    start = end + 1;
  }
  toNewest();
}

std::size_t Scrollback::firstLineEndingAt(std::size_t bottom) const {
  std::size_t first = bottom;
  int used = 0;
  while (first > 0) {
    // A height of zero or less counts as 1, so such lines still use up the pane.
    const int height = std::max(1, lineHeight_(lines_[first - 1]));
    // The last line is always shown, even when it alone overflows the pane.
    if (first < bottom && used + height > paneHeight_) break;
    used += height;
    --first;
  }
  return first;
}

std::size_t Scrollback::topmostBottom() const {
  std::size_t bottom = 0;
  int used = 0;
  while (bottom < lines_.size()) {
    const int height = std::max(1, lineHeight_(lines_[bottom]));
    if (bottom > 0 && used + height > paneHeight_) break;
    used += height;
    ++bottom;
  }
  return bottom;
}

bool Scrollback::pageUp() {
  const std::size_t first = firstLineEndingAt(bottom_);
  return linesUp(bottom_ - first == 0 ? 1 : bottom_ - first);
}

bool Scrollback::linesUp(std::size_t lines) {
  const std::size_t lowest = topmostBottom();
  // Everything fits: there is nothing earlier to show.
  if (lowest >= lines_.size()) return false;
  // With 10 one-row lines in a 3-row pane lowest is 3; from bottom 4, going up 5 stops at 3.
  // Adding before comparing keeps the unsigned subtraction from wrapping.
  const std::size_t bottom = bottom_ > lines + lowest ? bottom_ - lines : lowest;
  if (bottom == bottom_) return false;
  bottom_ = bottom;
  return true;
}

bool Scrollback::pageDown() {
  if (!scrolled()) return false;
  const std::size_t page = bottom_ - firstLineEndingAt(bottom_);
  return linesDown(page == 0 ? 1 : page);
}

bool Scrollback::linesDown(std::size_t lines) {
  if (!scrolled()) return false;
  bottom_ = std::min(lines_.size(), bottom_ + lines);
  return true;
}

std::string Scrollback::viewText() const {
  std::string text;
  for (std::size_t i = firstLineEndingAt(bottom_); i < bottom_; ++i) {
    text += lines_[i];
    text.push_back('\n');
  }
  return text;
}

}  // namespace zorvan::win32
