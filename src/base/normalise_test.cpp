/*
 * Checks the comparison form of words: the cases are written in UTF-8, turned into the one-byte
 * code page by cp for the call, and turned back by utf8 to be compared.
 */
#include "base/normalise.h"

#include <gtest/gtest.h>

#include "testing/folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

TEST(NormaliseWord, CutsAtPunctuationAndLowersCyrillic) {
  struct Case {
    const char* word;
    const char* expected;
  } cases[] = {
      {"ПРИВЕТ!", "привет"}, {"Привет,", "привет"},
      {"Ёлка", "ёлка"},      {"т.е.", "т"},
      {"12.5", "12"},        {"что-то", "что-то"},
      {"ну;", "ну;"},        {"?", ""},
      {"...", ""},           {"", ""},
      {"Hello", "Hello"},    {"ПРИВЕТhello", "приветhello"},
      {"да:)!", "да:)"},     {"ЇЎ", "ЇЎ"},  // other Cyrillic letters of the code page stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::string word = cp(c.word);
    normaliseWord(&word);
    EXPECT_EQ(utf8(word), c.expected);
  }
}

TEST(SlotWord, KeepsAtMost19Bytes) {
  EXPECT_EQ(slotWord(std::string(25, 'a')), std::string(19, 'a'));
  // 25 letters are 25 bytes once cp has converted them, so 19 bytes keep three whole words and
  // four letters of the fourth.
  EXPECT_EQ(utf8(slotWord(cp("СЛОВОСЛОВОСЛОВОСЛОВОСЛОВО"))), "словословословослов");
  EXPECT_EQ(slotWord("abc,def"), "abc");
}

}  // namespace
}  // namespace zorvan
