#include "base/variant_split.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/normalise.h"
#include "testing/folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;

// The words as the plain rule gives them: split at every blank, the first
// 20 kept, each cut to 19 bytes and normalised.
std::vector<std::string> plainSplit(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (words.size() < static_cast<std::size_t>(kMaxVariantWords)) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(slotWord(std::string_view(text).substr(start, end - start)));
    if (end == text.size()) break;
    start = end + 1;
  }
  return words;
}

std::vector<std::string> split(const std::string& text) {
  std::array<HeldWord, kMaxVariantWords> held;
  const int count = splitVariantText(text, held);
  std::vector<std::string> words;
  for (int w = 0; w < count; ++w) words.emplace_back(held[static_cast<std::size_t>(w)].view());
  return words;
}

TEST(VariantSplitTest, EdgesOfTheText) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {"", {""}},
      {" ", {"", ""}},
      {"a  b ", {"a", "", "b", ""}},
      {"\xCF\xD0\xC8\xC2\xC5\xD2, \xA8\xCB\xCA\xC0!",
       {"\xEF\xF0\xE8\xE2\xE5\xF2", "\xB8\xEB\xEA\xE0"}},
      {"ab.cd?ef x!", {"ab", "x"}},
      {cp("Слово? ещё, ЁЛКА! x?y ё Ab?"), {cp("слово"), cp("ещё"), cp("ёлка"), "x", cp("ё"), "Ab"}},
      {cp("ДлинноеСловоИз16"), {cp("длинноесловоиз16")}},
      {std::string(7, 'q') + " " + std::string(8, 'r') + " " + std::string(15, 's') + " " +
           std::string(16, 't') + " " + std::string(30, 'u'),
       {std::string(7, 'q'), std::string(8, 'r'), std::string(15, 's'), std::string(16, 't'),
        std::string(19, 'u')}},
      {std::string(18, 'v') + ",w", {std::string(18, 'v')}},
      {std::string(19, 'v') + ",w", {std::string(19, 'v')}},
      {"ABC" + std::string(1, '\0') + "d", {"ABC" + std::string(1, '\0') + "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(split(c.text), c.words);
    EXPECT_EQ(split(c.text), plainSplit(c.text));
  }
  std::string many;
  for (int w = 0; w < 25; ++w) many += "w" + std::to_string(w) + " ";
  EXPECT_EQ(split(many).size(), 20u) << "words past the 20th are not held";
  EXPECT_EQ(split(many).back(), "w19");
}

// A random text of up to 70 bytes: every byte value, with blanks, the marks
// that cut a word, capitals and (in a question part) "#" among them.
std::string randomText(std::mt19937* random, bool withHashes) {
  const std::string marks = withHashes ? " ,.!?\xA8\xC0\xDF\xE0###" : " ,.!?\xA8\xC0\xDF\xE0";
  std::string text;
  const int length = static_cast<int>((*random)() % 70);
  for (int i = 0; i < length; ++i) {
    char c = (*random)() % 4 == 0 ? marks[(*random)() % marks.size()]
                                  : static_cast<char>((*random)() % 256);
    if (c == '#' && !withHashes) c = ' ';
    text.push_back(c);
  }
  return text;
}

TEST(VariantSplitTest, EveryByteAtEveryPlaceAsThePlainRule) {
  std::mt19937 random(15);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = randomText(&random, false);
    ASSERT_EQ(split(text), plainSplit(text)) << "text of " << text.size() << " bytes";
  }
  // A text too long for a variant in memory is split the same way.
  const std::string longText = std::string(4000, 'x') + " Y";
  EXPECT_EQ(split(longText), plainSplit(longText));
}

TEST(VariantSplitTest, QuestionPartsGiveTheirVariantsInTurn) {
  // The plain rule: the runs between "#"s that are not empty, each split.
  std::mt19937 random(16);
  QuestionPartReader reader;
  for (int round = 0; round < 20000; ++round) {
    const std::string questions = randomText(&random, true);
    std::vector<std::vector<std::string>> want;
    std::size_t start = 0;
    while ((start = questions.find_first_not_of('#', start)) != std::string::npos) {
      const std::size_t end = std::min(questions.find('#', start), questions.size());
      want.push_back(plainSplit(questions.substr(start, end - start)));
      start = end;
    }
    std::vector<std::vector<std::string>> got;
    // One reader for every round, as loading keeps one for every record.
    reader.start(questions);
    std::array<HeldWord, kMaxVariantWords> held;
    while (const int count = reader.next(held)) {
      got.emplace_back();
      for (int w = 0; w < count; ++w)
        got.back().emplace_back(held[static_cast<std::size_t>(w)].view());
    }
    ASSERT_EQ(got, want) << "question part of " << questions.size() << " bytes";
  }
}

}  // namespace
}  // namespace zorvan
