// Characters from the bytes a UTF-8 terminal sends, one byte at a time. A
// byte that cannot be part of a character becomes "?" and the bytes after it
// are read as usual, so one bad byte never costs the rest of the typing.
#pragma once

namespace zorvan::tui {

class Utf8Input {
 public:
  struct Step {
    bool done = false;       // code holds a character
    char32_t code = 0;       // the character, or '?' for a broken sequence
    bool feedAgain = false;  // the byte began something new: feed it once more
  };

  // Takes the next byte of input.
  Step feed(unsigned char byte);
  // True while a character has begun and waits for more bytes.
  bool pending() const { return needed_ > 0; }
  // No more bytes came: a character begun is broken and gives "?".
  Step finish();

 private:
  int needed_ = 0;
  char32_t code_ = 0;
  char32_t smallest_ = 0;
};

}  // namespace zorvan::tui
