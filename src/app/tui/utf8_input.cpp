/*
 * Decodes UTF-8 as a small state machine: feed gathers the bits and counts the bytes still due,
 * and finish closes a sequence the input broke off.
 */
#include "app/tui/utf8_input.h"

namespace zorvan::tui {
namespace {

constexpr char32_t kBroken = U'?';

Utf8Input::Step character(char32_t code) { return {true, code, false}; }

}  // namespace

Utf8Input::Step Utf8Input::feed(unsigned char byte) {
  if (needed_ == 0) {
    if (byte < 0x80) return character(byte);
    // C0 and C1 could only begin overlong forms, so they fall through to "?".
    if (byte >= 0xC2 && byte <= 0xDF) {
      needed_ = 1;
      code_ = byte & 0x1Fu;
      smallest_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      needed_ = 2;
      code_ = byte & 0x0Fu;
      smallest_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      needed_ = 3;
      code_ = byte & 0x07u;
      smallest_ = 0x10000;
    } else {
      return character(kBroken);
    }
    return {};
  }
  // The caller must feed this byte again: D0 61 gives "?", then "a".
  if ((byte & 0xC0u) != 0x80u) {
    needed_ = 0;
    return {true, kBroken, true};
  }
  // D0 B0 gives 0x10 shifted to 0x400, plus 0x30: U+0430.
  code_ = (code_ << 6) | (byte & 0x3Fu);
  if (--needed_ > 0) return {};
  // Overlong forms, surrogates and code points past Unicode are not
  // characters either.
  const bool valid =
      code_ >= smallest_ && code_ <= 0x10FFFF && !(code_ >= 0xD800 && code_ <= 0xDFFF);
  return character(valid ? code_ : kBroken);
}

Utf8Input::Step Utf8Input::finish() {
  if (needed_ == 0) return {};
  needed_ = 0;
  return character(kBroken);
}

}  // namespace zorvan::tui
