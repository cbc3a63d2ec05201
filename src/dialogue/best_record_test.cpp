#include <gtest/gtest.h>

#include <optional>

#include "reply/matcher.h"
#include "reply/tokenize.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

class BestRecordTest : public testing::ProgramFolderTest {
 protected:
  void load(const std::string& baseUtf8, const std::string& stopWordsUtf8 = "") {
    writeFile("Baza.bzk", cp(baseUtf8));
    writeFile("Iskluchenie.txt", cp(stopWordsUtf8));
    start();
  }
  // The record that answers a phrase typed as given, or -1 for no match.
  int bestFor(const std::string& phraseUtf8) {
    state.inputText = cp(phraseUtf8);
    tokenizeInput(state, &state);
    return findBestRecord(&state, &state).value_or(-1);
  }
};

TEST_F(BestRecordTest, TokenisingCutsNormalisesAndLimits) {
  start();
  struct Case {
    const char* phrase;
    std::vector<std::string> words;
  } cases[] = {
      {"Как у тебя дела?", {"как", "у", "тебя", "дела"}},
      {"   ", {}},
      {"  a   b  ", {"a", "b"}},
      {"ну ? ...", {"ну", "", ""}},
      {"a\tb c", {"a\tb", "c"}},
      {"OK Ёж", {"OK", "ёж"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    state.inputText = cp(c.phrase);
    tokenizeInput(state, &state);
    std::vector<std::string> words;
    for (int j = 0; j < state.inputWordCount; ++j) words.push_back(utf8(state.inputWords[j]));
    EXPECT_EQ(words, c.words);
  }
  std::string many;
  for (int i = 0; i < 30; ++i) many += std::string(25, static_cast<char>('a' + i % 26)) + " ";
  state.inputText = many;
  tokenizeInput(state, &state);
  EXPECT_EQ(state.inputWordCount, kMaxInputWords);
  EXPECT_EQ(state.inputWords[0], std::string(19, 'a'));
  EXPECT_EQ(state.inputText, many) << "the phrase itself is left as typed";
}

TEST_F(BestRecordTest, WorkedExample) {
  load(
      "!Привет!#привет#здравствуй\r\n"
      "!Хорошо.#как дела#как ты\r\n"
      "!Отлично!#как у тебя дела сегодня",
      "!у");
  // "как у тебя дела": record 1 is complete with 2, record 2 partial with 3.
  EXPECT_EQ(bestFor("Как у тебя дела?"), 2);
  EXPECT_EQ(state.matchCounts[1][0], 2);
  EXPECT_EQ(state.matchCounts[1][1], 1);
  EXPECT_EQ(state.matchCounts[2][0], 3);
  // At an equal score the complete variant wins.
  EXPECT_EQ(bestFor("как дела"), 1);
  EXPECT_EQ(bestFor("Привет."), 0);
}

TEST_F(BestRecordTest, ScoresTiesStopWordsAndCase) {
  load(
      "!r0#да\r\n"           // 0
      "!r1#да да\r\n"        // 1
      "!r2#нет\r\n"          // 2
      "!r3#нет\r\n"          // 3
      "!r4#ok computer\r\n"  // 4
      "!r5#и ладно\r\n"      // 5
      "!r6#x ?\r\n"          // 6: an empty last word
      "!r7#Ну",              // 7
      "!и\r\n!ok\r\n!Ну");
  struct Case {
    const char* phrase;
    int record;
  } cases[] = {
      {"да", 1},           // "да" against "да да" scores 2 and is complete
      {"да да", 1},        // 2 against "да" is partial, 4 against "да да" wins
      {"нет", 2},          // a tie goes to the lower record
      {"OK Computer", 4},  // Latin case folds; "OK" is a stop word ("ok"), so partial 1
      {"и ладно", 5},      // "и" is a stop word: partial, still the best
      {"и", -1},           // only stop words: no match
      {"", -1},
      {"   ", -1},
      {"x ?", 6},
      {"НУ", 7},  // the stop word "Ну" has a capital: never stops "ну"
      {"совсем другое", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    EXPECT_EQ(bestFor(c.phrase), c.record);
  }
}

TEST_F(BestRecordTest, AnEmptyStopWordStopsEmptyWords) {
  load("!r0#x ?\r\n!r1#x y", "!");
  EXPECT_EQ(bestFor("x ?"), 0);  // "?" counts for nothing, "x" ties: lowest record
  EXPECT_EQ(state.matchCounts[0][0], 1);
}

TEST_F(BestRecordTest, EmptyBaseHasNoMatch) {
  start();
  EXPECT_EQ(bestFor("привет"), -1);
}

}  // namespace
}  // namespace zorvan
