#include "app/common/paste.h"

#include <gtest/gtest.h>

#include <string>

#include "app/common/look.h"

namespace zorvan {
namespace {

TEST(PasteTest, LinesAreJoinedWithOneBlankPerBreak) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string line;
  };
  const Case cases[] = {
      {"one line", u"привет", u"привет"},
      {"CR LF", u"раз\r\nдва\r\nтри", u"раз два три"},
      {"LF", u"раз\nдва", u"раз два"},
      {"a lone CR", u"раз\rдва", u"раз два"},
      {"LF CR is two breaks", u"раз\n\rдва", u"раз  два"},
      {"empty lines keep their blanks", u"раз\r\n\r\nдва\n\nтри", u"раз  два  три"},
      {"a final break", u"раз\r\n", u"раз "},
      {"the other breaks", u"a\vb\fc\u2028d\u2029e", u"a b c d e"},
      {"a tab is no break", u"a\tb", u"a\tb"},
      {"a CR that ends the text", u"a\r", u"a "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(joinPastedLines(c.text, kInputMaxLength), c.line);
  }
}

TEST(PasteTest, ALongPasteIsCutAtTheInputLimit) {
  // 4000 Cyrillic characters over 500 lines: one UTF-16 unit each, as each
  // is one Windows-1251 byte for the dialogue.
  std::u16string text;
  for (int i = 0; i < 500; ++i) text += u"строка\r\n";
  ASSERT_EQ(text.size(), 4000u);
  const std::u16string line = joinPastedLines(text, kInputMaxLength);
  ASSERT_EQ(line.size(), static_cast<std::size_t>(kInputMaxLength));
  EXPECT_EQ(line.substr(0, 14), u"строка строка ");

  EXPECT_EQ(joinPastedLines(u"раз\r\nдва", 5), u"раз д") << "the room left in the box";
  EXPECT_EQ(joinPastedLines(u"раз", 0), u"");
  EXPECT_EQ(joinPastedLines(u"ab\U0001F600", 3), u"ab") << "a pair is never cut in half";
  EXPECT_EQ(joinPastedLines(u"ab\U0001F600", 4), u"ab\U0001F600");
}

TEST(PasteTest, OneCharacterAtATimeGivesTheSameLine) {
  LineJoiner joiner;
  std::u32string line;
  for (char32_t c : std::u32string(U"раз\r\nдва\n\nтри\r")) {
    if (const auto kept = joiner.take(c)) line.push_back(*kept);
  }
  EXPECT_EQ(line, U"раз два  три ");
}

}  // namespace
}  // namespace zorvan
