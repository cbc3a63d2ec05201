// Text that reaches a field from outside (a paste, a drop), as every front
// end takes it.
//
// The input box holds one line: a text of several lines becomes one line
// with a blank where each line break stood.
//
// The knowledge editor's form stores what it holds in the base: there a
// paste also leaves out what the base cannot hold, and says which.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace zorvan {

// The rule for one character after another, for front ends that receive a
// paste a character at a time: a line break (CR, LF, VT, FF, U+2028, U+2029)
// gives a blank, except that the LF of a CR LF pair gives nothing (the pair
// is one blank); every other character is kept as it is.
class LineJoiner {
 public:
  // What to put into the line for c: c itself, a blank, or nothing.
  std::optional<char32_t> take(char32_t c);
  // A new text begins: a LF first in it is a break of its own.
  void reset() { afterCr_ = false; }

 private:
  bool afterCr_ = false;
};

// text joined into one line by LineJoiner, then cut to at most room UTF-16
// code units (the units both windows count their limit in); a character of
// two units is never cut in half.
std::u16string joinPastedLines(std::u16string_view text, std::size_t room);

// The fields of the knowledge editor's form.
enum class PasteField {
  // One line: each line break gives one blank, as in the input box.
  answer,
  // One question a line: each line break starts the next line.
  questions,
};

// The editor field's rule for one character after another, for front ends
// that receive a paste a character at a time. A line break (as LineJoiner
// takes them, a CR LF pair being one) gives a blank in the answer and "\n"
// in the questions; a tab gives a blank. Control characters and characters
// Windows-1251 has no byte for are left out: nothing goes into the field,
// and dropped() names them. Every other character is kept as it is.
class FieldPaster {
 public:
  explicit FieldPaster(PasteField field) : field_(field) {}

  // What to put into the field for c: c itself, a blank, "\n", or nothing.
  std::optional<char32_t> take(char32_t c);
  // The characters left out since the last reset, each once, in the order
  // they came.
  const std::u32string& dropped() const { return dropped_; }
  // A new paste begins.
  void reset();

 private:
  PasteField field_;
  bool afterCr_ = false;
  std::u32string dropped_;
  std::unordered_set<char32_t> seen_;
};

// A paste into an editor field, whole: what goes into the field (line breaks
// of the questions written as lineBreak) and what was left out.
struct FieldPaste {
  std::u16string text;
  std::u32string dropped;
};
FieldPaste pasteIntoField(std::u16string_view text, PasteField field,
                          std::u16string_view lineBreak = u"\n");

// Says, in UTF-8, which characters a paste left out, or nothing when none
// was: a control character by its code, any other by itself in «» and its
// code, the first few of them and how many more. glyphs false: every one by
// its code alone, for a screen that shows only Windows-1251.
std::string droppedInPasteMessage(std::u32string_view dropped, bool glyphs = true);

}  // namespace zorvan
