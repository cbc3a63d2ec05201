#include "text/cp1251.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using namespace zorvan::literals;

TEST(Cp1251, LiteralsAreWindows1251Bytes) {
  static_assert("Привет"_cp == "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ("ЁёЯя№"_cp, "\xA8\xB8\xDF\xFF\xB9");
  EXPECT_EQ("Человек:  "_cp.size(), 10u);
}

// One strict decoder: what is not well-formed UTF-8 is U+FFFD, one byte at
// a time, never a character it only resembles.
TEST(Cp1251, Utf8IsDecodedStrictly) {
  const struct {
    const char* what;
    std::string bytes;
    std::u32string decoded;
  } cases[] = {
      {"ASCII", "ab", U"ab"},
      {"two bytes", "\xD0\x96", U"\u0416"},
      {"three bytes", "\xE2\x80\xA6", U"\u2026"},
      {"four bytes", "\xF0\x9F\xA6\x92", U"\U0001F992"},
      {"overlong NUL", std::string("\xC0\x80", 2), U"\uFFFD\uFFFD"},
      {"overlong slash", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"overlong four bytes", "\xF0\x80\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a stray continuation byte", "\x80" "a", U"\uFFFDa"},
      {"cut short at the end", "a\xD0", U"a\uFFFD"},
      {"a lead byte F8", "\xF8" "a", U"\uFFFDa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::u32string decoded;
    std::size_t i = 0;
    while (i < c.bytes.size()) decoded.push_back(decodeUtf8(c.bytes, i));
    EXPECT_EQ(decoded, c.decoded);
  }
}

TEST(Cp1251, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(all)), all);
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* cp1251;
  } cases[] = {
      {"abc", "abc"},          {"Ёлка", "\xA8\xEB\xEA\xE0"},
      {"日本", "??"},          {"a😀b", "a?b"},  // four-byte sequence: one character, one "?"
      {"\xFF\xFEz", "??z"},                     // malformed bytes: one "?" each, nothing dropped
      {"\xD0", "?"},                            // a sequence cut short at the end
      {"«ё»", "\xAB\xB8\xBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(utf8ToCp1251(c.utf8), c.cp1251);
  }
}

}  // namespace
}  // namespace zorvan
