// How a word of a phrase is like a word of the base on the second, forgiving
// look (reply/near_miss.h): the same word once smileys, marks at its end and
// "ё" are left aside, another form of the same word, or one typo from it.
// «Почему?» names the kind, and the editor's search finds records by it.
#pragma once

#include <string>
#include <string_view>

namespace zorvan::edit {

enum class Likeness {
  none,           // not alike
  same,           // the same word (Latin case aside)
  marks,          // the same without smileys or repeated marks at its end
  yo,             // the same once "ё" is read as "е"
  wordForm,       // another form of the word: the same Russian stem
  letterChanged,  // typos, words of at least kTypoMinLetters letters
  letterMissing,
  letterAdded,
  lettersSwapped,
};

// How phrase word a is like base word b (both normalised, Windows-1251),
// the first kind that holds in the order of the enum; the second look takes
// a for b exactly when this is not none.
Likeness likenessOf(std::string_view a, std::string_view b);

// A word made ready for comparing many times: its lookalike form and the
// form's stem. The stem of a word compared only as the other word of alike
// is worked out when alike first needs it (stemKnown).
struct ComparedWord {
  std::string form;
  std::string stem;
  bool stemKnown = false;
};
// With its stem.
ComparedWord comparedWord(std::string_view word);
// With its stem left for alike.
ComparedWord comparedWordLater(std::string_view word);

// Whether the second look takes word a (stem known) for word b, as
// likenessOf would tell (not none); works out b's stem when it must.
bool alike(const ComparedWord& a, ComparedWord* b);

// Why the words are alike, for a person: "другая форма слова", "опечатка:
// пропущена буква" and the like (Windows-1251); empty for none and same.
std::string_view likenessReason(Likeness likeness);

}  // namespace zorvan::edit
