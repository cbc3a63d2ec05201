#include "edit/word_likeness.h"

#include "base/lookalike.h"
#include "base/russian_stem.h"
#include "text/cp1251.h"
#include "text/latin_case.h"

namespace zorvan::edit {

using namespace zorvan::literals;

namespace {

// The kind of the one typo between forms a and b (withinOneTypo holds).
Likeness typoKind(std::string_view a, std::string_view b) {
  if (a.size() + 1 == b.size()) return Likeness::letterMissing;
  if (a.size() == b.size() + 1) return Likeness::letterAdded;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i] ? 1 : 0;
  return differ == 1 ? Likeness::letterChanged : Likeness::lettersSwapped;
}

}  // namespace

ComparedWord comparedWord(std::string_view word) {
  ComparedWord compared = comparedWordLater(word);
  compared.stem = russianStem(compared.form);
  compared.stemKnown = true;
  return compared;
}

ComparedWord comparedWordLater(std::string_view word) { return {lookalikeForm(word), {}, false}; }

bool alike(const ComparedWord& a, ComparedWord* b) {
  if (a.form.empty() || b->form.empty()) return false;
  if (a.form == b->form || withinOneTypo(a.form, b->form)) return true;
  // A stem is the beginning of its form: b's stem can be a's only when b's
  // form begins with a's stem, and most words are told apart here unstemmed.
  if (!b->form.starts_with(a.stem)) return false;
  if (!b->stemKnown) {
    b->stem = russianStem(b->form);
    b->stemKnown = true;
  }
  return b->stem == a.stem;
}

Likeness likenessOf(std::string_view a, std::string_view b) {
  const std::string fa = lookalikeForm(a);
  const std::string fb = lookalikeForm(b);
  if (fa.empty() || fb.empty()) return Likeness::none;
  if (equalsIgnoringLatinCase(a, b)) return Likeness::same;
  if (fa == fb) {
    // The form drops the marks at the end and keeps the length otherwise:
    // the words before their marks differ only where "ё" stood.
    return equalsIgnoringLatinCase(a.substr(0, fa.size()), b.substr(0, fb.size())) ? Likeness::marks
                                                                                   : Likeness::yo;
  }
  if (russianStem(fa) == russianStem(fb)) return Likeness::wordForm;
  if (withinOneTypo(fa, fb)) return typoKind(fa, fb);
  return Likeness::none;
}

std::string_view likenessReason(Likeness likeness) {
  switch (likeness) {
    case Likeness::none:
    case Likeness::same:
      return {};
    case Likeness::marks:
      return "то же слово без смайлика и знаков в конце"_cp;
    case Likeness::yo:
      return "то же слово, «ё» как «е»"_cp;
    case Likeness::wordForm:
      return "другая форма слова"_cp;
    case Likeness::letterChanged:
      return "опечатка: другая буква"_cp;
    case Likeness::letterMissing:
      return "опечатка: пропущена буква"_cp;
    case Likeness::letterAdded:
      return "опечатка: лишняя буква"_cp;
    case Likeness::lettersSwapped:
      return "опечатка: переставлены соседние буквы"_cp;
  }
  return {};
}

}  // namespace zorvan::edit
