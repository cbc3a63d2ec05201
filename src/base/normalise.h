// The one form every word takes before it is compared.
#pragma once

#include <string>
#include <string_view>

namespace zorvan {

// Cuts the word at its first ",", ".", "!" or "?" and lowers the Cyrillic
// capitals А to Я and Ё. No other byte changes; Latin letters keep their case.
void normaliseWord(std::string* word);

// A word as it is stored for matching: its first 19 bytes, normalised.
std::string slotWord(std::string_view word);

}  // namespace zorvan
