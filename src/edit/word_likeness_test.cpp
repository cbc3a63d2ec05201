/*
 * Checks the word comparison against one table of phrase and base words. Each row goes through
 * likenessOf for its kind, likenessReason for its wording, and then alike, which must say yes
 * exactly when the kind is not none.
 */
#include "edit/word_likeness.h"

#include <gtest/gtest.h>

#include "text/cp1251.h"

namespace zorvan::edit {
namespace {

TEST(WordLikeness, KindAndReasonOfEachPair) {
  // The order of the two words matters: "компютер" for "компьютер" is letterMissing, and the other
  // way round it would be letterAdded.
  struct Case {
    const char* phraseWord;
    const char* baseWord;
    Likeness likeness;
    const char* reason;
  } cases[] = {
      {"жираф", "жираф", Likeness::same, ""},
      {"hello", "HeLLo", Likeness::same, ""},
      {"привет)", "привет", Likeness::marks, "то же слово без смайлика и знаков в конце"},
      {"привет:-)", "привет", Likeness::marks, "то же слово без смайлика и знаков в конце"},
      {"ёлка", "елка", Likeness::yo, "то же слово, «ё» как «е»"},
      {"елка))", "ёлка", Likeness::yo, "то же слово, «ё» как «е»"},
      {"жирафа", "жираф", Likeness::wordForm, "другая форма слова"},
      {"большие", "большой", Likeness::wordForm, "другая форма слова"},
      {"прифет", "привет", Likeness::letterChanged, "опечатка: другая буква"},
      {"компютер", "компьютер", Likeness::letterMissing, "опечатка: пропущена буква"},
      {"приввет", "привет", Likeness::letterAdded, "опечатка: лишняя буква"},
      {"пирвет", "привет", Likeness::lettersSwapped, "опечатка: переставлены соседние буквы"},
      // Not taken for one another: short words, two typos, other words, marks.
      {"кит", "кот", Likeness::none, ""},
      {"пирвед", "привет", Likeness::none, ""},
      {"собака", "кошка", Likeness::none, ""},
      {")))", ")))", Likeness::none, ""},
      {"привет", ":)", Likeness::none, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phraseWord) + " / " + c.baseWord);
    // Typos are told by byte counts, so a letter must be one byte; in UTF-8 a Cyrillic letter
    // takes two.
    const std::string a = utf8ToCp1251(c.phraseWord);
    const std::string b = utf8ToCp1251(c.baseWord);
    EXPECT_EQ(likenessOf(a, b), c.likeness);
    EXPECT_EQ(likenessReason(likenessOf(a, b)), utf8ToCp1251(c.reason));
    // The quick comparison takes the same pairs, with b's stem known or not.
    ComparedWord stemmed = comparedWord(b);
    // Made anew for each row, since alike stores the stem it works out. "большие" and "большой"
    // differ in two letters, so only that stem can match them.
    ComparedWord later = comparedWordLater(b);
    EXPECT_EQ(alike(comparedWord(a), &stemmed), c.likeness != Likeness::none);
    EXPECT_EQ(alike(comparedWord(a), &later), c.likeness != Likeness::none);
  }
}

}  // namespace
}  // namespace zorvan::edit
