// Word equality of the dialogue: bytes agree after the Latin capitals A to Z
// are folded to small letters on both sides. No other byte is folded, and the
// process locale plays no part (the terminal front end sets one).
#pragma once

#include <string_view>

namespace zorvan {

constexpr char foldLatin(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

constexpr bool equalsIgnoringLatinCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldLatin(a[i]) != foldLatin(b[i])) return false;
  }
  return true;
}

}  // namespace zorvan
