/*
 * Tests the forbidden word list in two layers. The first test builds lists straight from entries
 * and checks which word of a text is found; the fixture's tests write a real file in a test folder
 * and load it. Cases are written in UTF-8, turned into the base's encoding by cp on the way in and
 * back by utf8 before comparing.
 */
#include "base/forbidden_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

// The list of UTF-8 entries, as the file's lines give them once their marker
// is dropped.
ForbiddenWords listOf(std::initializer_list<const char*> entries) {
  std::vector<std::string> lines;
  for (const char* entry : entries) lines.push_back(cp(entry));
  return forbiddenWordsOf(lines);
}

TEST(ForbiddenWordsTest, FindsTheFirstWordAnEntryForbids) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> entries;
    const char* text;
    const char* found;  // as it stands in the text; "" for none
  };
  // The order of the text decides, not that of the list: with entries "сука", "бля" and the text
  // "бля, сука", the first run of letters is "бля", and it is returned before "сука" is looked at.
  // A whole-word entry must equal the entire run, so "сука" leaves "Сукно" alone.
  static const Case cases[] = {
      {"a word start, any ending", {"хуй*"}, "Ну и хуйня!", "хуйня"},
      {"a word start, the word itself", {"хуй*"}, "Хуй.", "Хуй"},
      {"a word start inside a word is not its start", {"хуй*"}, "Ну, страхуйся.", ""},
      {"a whole word, not a longer one", {"сука"}, "Сукно мягкое.", ""},
      {"a whole word, capitals", {"сука"}, "Ах ты СУКА!", "СУКА"},
      {"a whole word between punctuation", {"бля"}, "Ну,бля,опять", "бля"},
      {"ё in the text, е in the entry", {"еба*"}, "ЁБАНЫЙ стыд", "ЁБАНЫЙ"},
      {"ё in the entry, е in the text", {"переёб*"}, "переебал всё", "переебал"},
      {"Latin letters, any case", {"fuck*"}, "What the FUCKING hell", "FUCKING"},
      {"the first forbidden word of several", {"сука", "бля"}, "бля, сука", "бля"},
      {"an entry with a blank can match no word", {"на хуй"}, "иди на хуй", ""},
      {"an empty entry and a lone star match nothing", {"", "*"}, "что угодно", ""},
      {"blanks around an entry are no part of it", {" бля ", "\tсук*\r"}, "Сукин сын", "Сукин"},
      {"an empty list forbids nothing", {}, "хуйня", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8(forbiddenWordIn(listOf(c.entries), cp(c.text))), c.found);
  }
}

class ForbiddenWordsFileTest : public testing::FolderTest {
 protected:
  // Loads into a list that already holds an entry, so each test also shows that loading replaces
  // the old entries instead of adding to them.
  ForbiddenWords load() {
    ForbiddenWords list = listOf({"старое"});  // what a previous load left
    loadForbiddenWords(&list, DataFolder{testing::coreName(folder)});
    return list;
  }
};

TEST_F(ForbiddenWordsFileTest, ReadsMarkedLinesAsTheStopWordsAre) {
  struct Case {
    const char* what;
    const char* file;  // UTF-8; nullptr: no file
    const char* text;
    const char* found;
  };
  // The first two texts contain "старое", the entry load() starts with; finding nothing there
  // proves that a missing or empty file clears the list.
  static const Case cases[] = {
      {"no file, no list", nullptr, "старое хуйня", ""},
      {"an empty file", "", "старое хуйня", ""},
      {"CR LF lines, each after its marker", "!хуй*\r\n!сука\r\n", "сука", "сука"},
      {"no line break after the last", "!хуй*\r\n!сука", "хуйло", "хуйло"},
      {"the marker may be any byte", "#сука\r\n", "сука", "сука"},
      {"a line without a marker loses its first letter", "сука\r\n", "ука", "ука"},
      {"blank lines and blanks before a marker", "\r\n\r\n   !бля\r\n", "бля", "бля"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a file, so one with nullptr cannot read what another case wrote;
    // removing a file that is not there is no error.
    std::filesystem::remove(folder / "Zapret.txt");
    if (c.file != nullptr) writeFile("Zapret.txt", cp(c.file));
    EXPECT_EQ(utf8(forbiddenWordIn(load(), cp(c.text))), c.found);
  }
}

TEST_F(ForbiddenWordsFileTest, HoldsAtMostItsCapacity) {
  std::string file;
  // With the limit at 1000 this writes w0 to w1009, ten lines more than the list may hold. The
  // text is plain ASCII and needs no cp.
  for (int i = 0; i < kMaxForbiddenWords + 10; ++i) file += "!w" + std::to_string(i) + "\r\n";
  writeFile("Zapret.txt", file);
  const ForbiddenWords list = load();
  EXPECT_EQ(list.entries.size(), static_cast<std::size_t>(kMaxForbiddenWords));
  EXPECT_EQ(forbiddenWordIn(list, "w0 w" + std::to_string(kMaxForbiddenWords - 1)), "w0");
  // The entries are whole words, so the kept "w100" does not match "w1000"; only the 1001st line
  // could forbid it, and that line is past the limit.
  EXPECT_EQ(forbiddenWordIn(list, "w" + std::to_string(kMaxForbiddenWords)), "");
}

}  // namespace
}  // namespace zorvan
