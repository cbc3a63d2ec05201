// The one form every word takes before it is compared.
#pragma once

#include <string>
#include <string_view>

namespace zorvan {

// The small letter of a Cyrillic capital А to Я or Ё; any other byte as it is.
constexpr char lowerCyrillic(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0xC0 && byte <= 0xDF) return static_cast<char>(byte + 0x20);
  return byte == 0xA8 ? static_cast<char>(0xB8) : c;
}

// Cuts the word at its first ",", ".", "!" or "?" and lowers the Cyrillic
// capitals А to Я and Ё. No other byte changes; Latin letters keep their case.
void normaliseWord(std::string* word);

// A word as it is stored for matching: its first 19 bytes, normalised.
std::string slotWord(std::string_view word);

}  // namespace zorvan
