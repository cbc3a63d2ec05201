#include "core/capitalise.h"

#include <gtest/gtest.h>

#include "testing/folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

TEST(CapitalisePhrase, SentenceCasesCyrillicOnly) {
  struct Case {
    const char* phrase;
    const char* expected;
  } cases[] = {
      {"привет", "Привет."},
      {"привет! как дела?", "Привет! Как дела?"},
      {"ёлка", "Ёлка."},
      {".абв", ".Абв."},
      {"да.нет", "Да.нЕт."},  // the letter two places after the full stop
      {"а! б", "А! б."},      // a sentence end at position 1 is not looked at
      {"hello. world", "hello. world."},
      {"Привет...", "Привет..."},
      {"?", "?"},
      {"а", "А."},
      {"привет ", "Привет ."},
      {"ok?  ja", "ok?  ja."},  // the byte two places on is a blank: unchanged
      {"я. я. я", "Я. я. Я."},  // the end at position 1 is not looked at
      {"ab.", "ab."},           // an end in the last two bytes has nothing after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    std::string phrase = cp(c.phrase);
    capitalisePhrase(&phrase);
    EXPECT_EQ(utf8(phrase), c.expected);
    std::string again = phrase;
    capitalisePhrase(&again);
    EXPECT_EQ(again, phrase) << "sentence-casing twice changes nothing";
  }
}

}  // namespace
}  // namespace zorvan
