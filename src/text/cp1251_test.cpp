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
      {"a stray continuation byte",
       "\x80"
       "a",
       U"\uFFFDa"},
      {"cut short at the end", "a\xD0", U"a\uFFFD"},
      {"a lead byte F8",
       "\xF8"
       "a",
       U"\uFFFDa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::u32string decoded;
    std::size_t i = 0;
    while (i < c.bytes.size()) decoded.push_back(decodeUtf8(c.bytes, i));
    EXPECT_EQ(decoded, c.decoded);
  }
}

// The one encoder: each length's edges, and what no UTF-8 text may hold.
// What it writes the decoder reads back as the same character.
TEST(Cp1251, Utf8IsEncodedAtEachLengthsEdges) {
  const struct {
    const char* what;
    char32_t cp;
    std::string bytes;
  } cases[] = {
      {"NUL", U'\0', std::string(1, '\0')},
      {"last of one byte", 0x7F, "\x7F"},
      {"first of two bytes", 0x80, "\xC2\x80"},
      {"Cyrillic", 0x416, "\xD0\x96"},
      {"last of two bytes", 0x7FF, "\xDF\xBF"},
      {"first of three bytes", 0x800, "\xE0\xA0\x80"},
      {"last before the surrogates", 0xD7FF, "\xED\x9F\xBF"},
      {"a high surrogate", 0xD800, "\xEF\xBF\xBD"},
      {"a low surrogate", 0xDFFF, "\xEF\xBF\xBD"},
      {"last of three bytes", 0xFFFF, "\xEF\xBF\xBF"},
      {"first of four bytes", 0x10000, "\xF0\x90\x80\x80"},
      {"last character", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {"past U+10FFFF", 0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string encoded = "a";
    appendUtf8(&encoded, c.cp);
    EXPECT_EQ(encoded, "a" + c.bytes);
    std::size_t i = 1;
    const bool representable = c.cp <= 0x10FFFF && (c.cp < 0xD800 || c.cp > 0xDFFF);
    EXPECT_EQ(decodeUtf8(encoded, i), representable ? c.cp : U'\uFFFD');
    EXPECT_EQ(i, encoded.size());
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
