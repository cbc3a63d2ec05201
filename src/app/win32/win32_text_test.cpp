/*
 * Checks the conversions of wide_text.h on tables of short texts: Windows-1251 and UTF-16 both
 * ways, the lossy and the exact form, line breaks, and UTF-8. The sources mix Cyrillic, characters
 * outside the code page and broken surrogates.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/win32/wide_text.h"
#include "text/cp1251.h"

namespace zorvan::win32 {
namespace {

using namespace zorvan::literals;

TEST(WideText, Cp1251AndUtf16) {
  struct Case {
    std::u16string utf16;
    std::string cp1251;
  } cases[] = {
      {u"", ""},
      {u"Hello", "Hello"},
      {u"Привет, Ёж!", "Привет, Ёж!"_cp.data()},
      {u"№ «» — €", "№ «» — €"_cp.data()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cp1251));
    EXPECT_EQ(cp1251ToUtf16(c.cp1251), c.utf16);
    EXPECT_EQ(utf16ToCp1251(c.utf16), c.cp1251);
  }
}

// The count of question marks matters as much as their presence: two characters give two, a
// surrogate pair gives one, and the neighbours of a lone surrogate survive.
TEST(WideText, WhatTheCodePageCannotHoldBecomesOneQuestionMark) {
  struct Case {
    std::u16string utf16;
    std::string cp1251;
  } cases[] = {
      {u"日本", "??"},
      {u"a\U0001F600b", "a?b"},                  // a pair of surrogates is one character
      {std::u16string(1, 0xD800) + u"x", "?x"},  // a lone high surrogate
      {u"x" + std::u16string(1, 0xDC00), "x?"},  // a lone low surrogate
      {u"Ωmega", "?mega"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp1251);
    EXPECT_EQ(utf16ToCp1251(c.utf16), c.cp1251);
  }
}

// A question mark the person typed must pass, though it is the same byte that marks a character
// without a place in the code page.
TEST(WideText, TextToSaveIsRefusedWhenTheCodePageCannotHoldIt) {
  struct Case {
    std::u16string utf16;
    std::optional<std::string> cp1251;
  } cases[] = {
      {u"", ""},
      {u"Что? Ёж — «да»", "Что? Ёж — «да»"_cp.data()},
      {u"Ωmega", std::nullopt},
      {u"a\U0001F600", std::nullopt},
      {std::u16string(1, 0xDC00), std::nullopt},
      {u"日", std::nullopt},
  };
  for (const Case& c : cases) {
    // The trace is made from the UTF-16 side, since the expected value may be empty.
    SCOPED_TRACE(utf16ToUtf8(c.utf16));
    EXPECT_EQ(utf16ToCp1251Exact(c.utf16), c.cp1251);
  }
}

TEST(WideText, LineBreaksForTheControls) {
  EXPECT_EQ(cp1251ToUtf16Lines("жираф\nкакой жираф\n"_cp.data()), u"жираф\r\nкакой жираф\r\n");
  EXPECT_EQ(cp1251ToUtf16Lines("one line"), u"one line");
}

TEST(WideText, Utf8AndUtf16BothWays) {
  const std::string utf8 = "Путь C:\\Пользователи\\Ωμέγα\\日本\\\xF0\x9F\x98\x80.txt";
  const std::u16string utf16 = u"Путь C:\\Пользователи\\Ωμέγα\\日本\\\U0001F600.txt";
  EXPECT_EQ(utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(utf16ToUtf8(utf16), utf8);
  // D83D is the first half of the pair for U+1F600; without its second half it comes out as
  // U+FFFD, three bytes in UTF-8.
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, 0xD83D)), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zorvan::win32
