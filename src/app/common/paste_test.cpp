/*
 * Checks how pasted text becomes one input line or the content of an editor field, and how the
 * person is told what was left out. Whole-text functions and character-at-a-time classes are held
 * to the same results, so a change of rule in one has to be made in the other. The field tests
 * expect a list of dropped characters, the kind of list that the message test turns into Russian
 * text.
 */
#include "app/common/paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/look.h"
#include "text/cp1251.h"

namespace zorvan {
namespace {

// Only a LF right after a CR belongs to the same break: CR LF gives one blank, LF CR gives two.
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
  // Each round adds 8 units, 6 letters and CR LF, which join to 7, so the whole gives 3500 before
  // the cut; the size check below holds only while the limit is no larger than that.
  for (int i = 0; i < 500; ++i) text += u"строка\r\n";
  ASSERT_EQ(text.size(), 4000u);
  const std::u16string line = joinPastedLines(text, kInputMaxLength);
  ASSERT_EQ(line.size(), static_cast<std::size_t>(kInputMaxLength));
  EXPECT_EQ(line.substr(0, 14), u"строка строка ");

  // The limit counts the joined line, not the source: three letters, one blank for CR LF and one
  // more letter make 5.
  EXPECT_EQ(joinPastedLines(u"раз\r\nдва", 5), u"раз д") << "the room left in the box";
  EXPECT_EQ(joinPastedLines(u"раз", 0), u"");
  // U+1F600 takes two UTF-16 units, so with "ab" it needs 4; at 3 it is left out whole.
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

TEST(PasteTest, EditorFieldsTakeLinesAndLeaveOutWhatTheBaseCannotHold) {
  struct Case {
    const char* name;
    PasteField field;
    std::u16string text;
    std::u16string kept;
    std::u32string dropped;
  };
  const auto answer = PasteField::answer;
  const auto questions = PasteField::questions;
  const Case cases[] = {
      {"answer: CR LF is one blank", answer, u"раз\r\nдва", u"раз два", U""},
      {"answer: LF and a lone CR", answer, u"раз\nдва\rтри", u"раз два три", U""},
      {"answer: the other breaks", answer, u"a\vb\fc\u2028d\u2029e", u"a b c d e", U""},
      {"answer: a tab is a blank", answer, u"a\tb", u"a b", U""},
      {"answer: control characters", answer, u"при\x01вет\x7f\x1b", u"привет", U"\x01\x7f\x1b"},
      {"answer: C1 controls, 0x98 among them", answer, u"a\u0085b\u0098c", u"abc", U"\u0085\u0098"},
      {"answer: outside Windows-1251, each named once", answer, u"a\u2192b\U0001F600c\u2192d",
       u"abcd", U"\u2192\U0001F600"},
      {"answer: a lone half of a pair", answer,
       u"\xD800"
       u"a",
       u"a", U"\xD800"},
      {"answer: Windows-1251 beyond Cyrillic", answer, u"€ — «№» ё ї ?", u"€ — «№» ё ї ?", U""},
      {"questions: one a line", questions, u"как дела\r\nкак ты\nпривет\rпока",
       u"как дела\nкак ты\nпривет\nпока", U""},
      {"questions: empty lines stay lines", questions, u"раз\r\n\r\nдва\r\n", u"раз\n\nдва\n", U""},
      {"questions: a tab is a blank", questions, u"вопрос\tответ", u"вопрос ответ", U""},
      {"questions: left out as in the answer", questions, u"да\u0301\x07\r\nнет", u"да\nнет",
       U"\u0301\x07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FieldPaste paste = pasteIntoField(c.text, c.field);
    EXPECT_EQ(paste.text, c.kept);
    EXPECT_EQ(paste.dropped, c.dropped);
    // A character at a time, as the terminal gets a paste, gives the same.
    FieldPaster paster(c.field);
    std::u16string kept;
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      char32_t ch = c.text[i];
      // The paster takes whole code points, so a pair is combined first: D83D DE00 gives 0x10000 +
      // 0xF400 + 0x200 = 0x1F600. The ++i steps over the second half; a half without its partner
      // goes in as it is and must come out as dropped.
      if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < c.text.size() && c.text[i + 1] >= 0xDC00) {
        ch = 0x10000 + ((ch - 0xD800) << 10) + (c.text[++i] - 0xDC00);
      }
      if (const auto k = paster.take(ch)) kept.push_back(static_cast<char16_t>(*k));
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(paster.dropped(), c.dropped);
  }
  // With CR LF as the break, a lone LF is written as CR LF too, and one already there is not
  // doubled.
  EXPECT_EQ(pasteIntoField(u"раз\nдва\r\nтри", PasteField::questions, u"\r\n").text,
            u"раз\r\nдва\r\nтри")
      << "the line break a multi-line edit control takes";

  // The arrow is noted as dropped and the CR leaves the paster expecting a LF. The reset has to
  // clear both, or the next paste would name the arrow again and lose its first LF as the tail of
  // a CR LF.
  FieldPaster paster(PasteField::answer);
  paster.take(U'\u2192');
  paster.take(U'\r');
  paster.reset();
  EXPECT_EQ(paster.dropped(), U"") << "a new paste names only its own";
  EXPECT_EQ(paster.take(U'\n'), U' ') << "a LF first in a paste is a break of its own";
}

TEST(PasteTest, TheMessageNamesWhatWasLeftOut) {
  struct Case {
    const char* name;
    std::u32string dropped;
    bool glyphs;
    std::vector<const char*> pieces;  // UTF-8
  };
  // Eight characters are named and the rest counted: 9 leave 1, 11 leave 3, 20 leave 12, one count
  // for each Russian form of the noun.
  const Case cases[] = {
      {"a character by itself and its code",
       U"\u2192",
       true,
       {"Пропущены знаки, которых база не хранит: «→» U+2192."}},
      {"above the 16-bit range", U"\U0001F600", true, {"«😀» U+1F600"}},
      {"a control character by its code", U"\x07", true, {": управляющий знак U+0007."}},
      {"a mark on a dotted circle", U"\u0301", true, {"«◌́» U+0301"}},
      {"an invisible one by its code", U"\u200B", true, {": U+200B."}},
      {"codes only", U"\u2192\x01", false, {": U+2192, управляющий знак U+0001."}},
      {"one more", U"abcdefgh\u2192", true, {"«h» U+0068 и ещё 1 знак."}},
      {"three more", U"abcdefghijk", true, {"и ещё 3 знака."}},
      {"twelve more", U"abcdefghijklmnopqrst", true, {"и ещё 12 знаков."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = droppedInPasteMessage(c.dropped, c.glyphs);
    for (const char* piece : c.pieces) {
      EXPECT_NE(message.find(piece), std::string::npos) << message;
    }
    if (!c.glyphs) {
      // The text survives the round trip only if Windows-1251 has every character of it, so the
      // arrow may appear just as its code.
      EXPECT_EQ(cp1251ToUtf8(utf8ToCp1251(message)), message)
          << "a screen of Windows-1251 shows all of it";
    }
  }
  EXPECT_EQ(droppedInPasteMessage(U""), "");
}

}  // namespace
}  // namespace zorvan
