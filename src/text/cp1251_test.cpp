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
