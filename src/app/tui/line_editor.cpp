/*
 * Edits a line held as a byte string and a cursor index from 0 to the text's length, the upper end
 * standing after the last character. Each edit keeps the cursor in that range, but the stored
 * scroll offset is corrected only in scrollFor, so call that after editing and before using the
 * offset.
 */
#include "app/tui/line_editor.h"

#include <algorithm>

namespace zorvan::tui {

void LineEditor::setText(std::string_view text) {
  text_.assign(text);
  cursor_ = text_.size();
}

bool LineEditor::insert(char c) {
  // Not ==, because setText can leave the text longer than the limit.
  if (text_.size() >= maxLength_) return false;
  text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(cursor_), c);
  ++cursor_;
  return true;
}

void LineEditor::moveLeft() {
  if (cursor_ > 0) --cursor_;
}

void LineEditor::moveRight() {
  if (cursor_ < text_.size()) ++cursor_;
}

void LineEditor::moveHome() { cursor_ = 0; }

void LineEditor::moveEnd() { cursor_ = text_.size(); }

void LineEditor::backspace() {
  if (cursor_ == 0) return;
  --cursor_;
  text_.erase(cursor_, 1);
}

void LineEditor::deleteForward() {
  if (cursor_ < text_.size()) text_.erase(cursor_, 1);
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

void LineEditor::moveWordLeft() {
  while (cursor_ > 0 && isBlank(text_[cursor_ - 1])) --cursor_;
  while (cursor_ > 0 && !isBlank(text_[cursor_ - 1])) --cursor_;
}

void LineEditor::moveWordRight() {
  while (cursor_ < text_.size() && isBlank(text_[cursor_])) ++cursor_;
  while (cursor_ < text_.size() && !isBlank(text_[cursor_])) ++cursor_;
}

void LineEditor::killToStart() {
  text_.erase(0, cursor_);
  cursor_ = 0;
}

void LineEditor::killToEnd() { text_.erase(cursor_); }

void LineEditor::killWordBefore() {
  // moveWordLeft moves the cursor to where the cut starts, so the old position is saved as its
  // end.
  const std::size_t end = cursor_;
  moveWordLeft();
  text_.erase(cursor_, end - cursor_);
}

std::size_t LineEditor::scrollFor(std::size_t width) {
  if (width == 0) return scroll_ = cursor_;
  if (cursor_ < scroll_) scroll_ = cursor_;
  if (cursor_ >= scroll_ + width) scroll_ = cursor_ - width + 1;
  // After deletions, pull the text back so the field does not show empty
  // space while there are hidden characters on the left.
  const std::size_t used = text_.size() + 1;
  if (used <= width) {
    scroll_ = 0;
  } else {
    // The largest useful offset: 12 characters need 13 columns with the cursor's, so a field of 10
    // scrolls by 3 at most.
    scroll_ = std::min(scroll_, used - width);
  }
  return scroll_;
}

}  // namespace zorvan::tui
