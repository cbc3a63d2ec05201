// The text of a one-line input box and its editing: the cursor, the keys
// people expect, a length limit, and the horizontal scroll that keeps the
// cursor in view. The text is Windows-1251, one byte per character, so a
// character's index is also its column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvan::tui {

class LineEditor {
 public:
  // maxLength bounds what typing can make; setText takes any text whole.
  explicit LineEditor(std::size_t maxLength) : maxLength_(maxLength) {}

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }

  // Replaces the text; the cursor goes to its end.
  void setText(std::string_view text);
  // Inserts one character at the cursor; false (and nothing changes) when the
  // text is already at its limit.
  bool insert(char c);
  void moveLeft();
  void moveRight();
  void moveHome();
  void moveEnd();
  // Removes the character before the cursor.
  void backspace();
  // Removes the character under the cursor.
  void deleteForward();
  // Words are runs of characters other than blanks, as a shell's line editor
  // takes them. To the start of the word before the cursor (Ctrl+Left), and
  // to the end of the word after it (Ctrl+Right).
  void moveWordLeft();
  void moveWordRight();
  // Removes the text before the cursor (Ctrl+U), after it (Ctrl+K), or the
  // word before it with the blanks that follow that word (Ctrl+W).
  void killToStart();
  void killToEnd();
  void killWordBefore();

  // The part of the text shown in a field `width` columns wide: the index of
  // the first character shown. The field scrolls only as far as it must to
  // keep the cursor inside it, and keeps the column after the last character
  // for the cursor at the end.
  std::size_t scrollFor(std::size_t width);

 private:
  std::size_t maxLength_;
  std::string text_;
  std::size_t cursor_ = 0;
  std::size_t scroll_ = 0;
};

}  // namespace zorvan::tui
