// The Snowball Russian stemmer, on Windows-1251 words: the stem that the
// forms of one Russian word share ("жираф", "жирафа", "жирафу" -> "жираф").
#pragma once

#include <string>
#include <string_view>

namespace zorvan {

// The stem of word, which must be in small letters (as a normalised word
// is); "ё" reads as "е". Bytes other than the Cyrillic small letters count as
// consonants, so a Latin word or a number comes back as it is.
std::string russianStem(std::string_view word);

}  // namespace zorvan
