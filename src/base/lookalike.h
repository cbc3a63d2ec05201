// When two words are near enough to be taken for one another on a second,
// forgiving look at a phrase the bot did not understand.
#pragma once

#include <string>
#include <string_view>

namespace zorvan {

// Typo comparison takes only words of at least this many letters: shorter
// ones are too easily another word with one letter changed.
inline constexpr std::size_t kTypoMinLetters = 5;

// The form of a normalised word that the second look compares: smileys and
// repeated punctuation at its end left out (")", "((", ":)", ";-)", "=)"),
// "ё" read as "е" and Latin capitals made small. A word of only such marks
// gives an empty form.
std::string lookalikeForm(std::string_view word);

// Whether two forms differ by exactly one typo, both being at least
// kTypoMinLetters long: a letter missing, added or changed, or two
// neighbouring letters swapped.
bool withinOneTypo(std::string_view a, std::string_view b);

}  // namespace zorvan
