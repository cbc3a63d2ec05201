// The input box holds one line: a text of several lines that reaches it (a
// paste, a drop) becomes one line with a blank where each line break stood.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace zorvan
