// «Отвечать только уверенно»: which matches are guesses resting only on
// frequent words, and what the bot answers with the switch on.
#include "reply/sure_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reply/answer.h"
#include "reply/tokenize.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

// A small base: in it a word held by 3 different questions is frequent.
// "ты", "любишь" and "как" are; "анекдот" (3 records, one random set) is not.
constexpr const char* kBase =
    "!Меня зовут Гомбрик.#как тебя зовут\r\n"       // 0
    "!Я люблю чай.#ты любишь чай\r\n"               // 1
    "!Я программа.#кто ты\r\n"                      // 2
    "!Мне хорошо.#как ты\r\n"                       // 3
    "!Да, люблю.#ты любишь кошек\r\n"               // 4
    "!Мурр!#ты любишь кошек\r\n"                    // 5
    "!Нет.#любишь спорт\r\n"                        // 6
    "!Колобок повесился.#расскажи анекдот\r\n"      // 7
    "!Шёл медведь по лесу.#расскажи анекдот\r\n"    // 8
    "!Сел в машину и сгорел.#расскажи анекдот\r\n"  // 9
    "!Я люблю шоколад.#ты любишь шоколад\r\n"       // 10
    "!Нормально.#как дела\r\n";                     // 11

class SureMatchTest : public testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    writeFile("Baza.bzk", cp(kBase));
    writeFile("Iskluchenie.txt", cp("!ли\r\n!у"));
    start();
  }

  int recordFor(const char* phrase, int sure, int similar) {
    state.inputText = cp(phrase);
    tokenizeInput(state, &state);
    state.sureAnswersOnly = sure;
    state.understandSimilar = similar;
    return findAnsweringRecord(&state, &state).value_or(-1);
  }
};

TEST_F(SureMatchTest, MatchesRestingOnlyOnFrequentWordsAreSetAside) {
  struct Case {
    const char* phrase;
    int off;  // the record with the switch off (-1: «Не понял...»)
    int on;   // and on
  } cases[] = {
      // Only "ты": the first record holding it wins, and is a guess.
      {"ты умеешь летать", 1, -1},
      {"Любишь ли ты чай?", 1, 1},  // "чай" is rare
      {"любишь ли ты", 1, -1},      // both words frequent
      {"Как ты?", 3, 3},            // frequent words only, but the whole question
      {"ты как", 3, 3},
      {"как ты любишь", 3, 3},     // "как ты" complete beats a partial 2
      {"ты любишь кошек", 4, 4},   // complete, "кошек" rare
      {"у меня кошка", -1, -1},    // nothing matches either way
      {"расскажи анекдот", 7, 7},  // a random set counts once
      {"анекдот", 7, 7},
      {"кто ты такой", 2, 2},  // "кто": 1 question
      {"ты ты ты", 1, -1},     // said thrice, still only "ты"
      {"любишь", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    EXPECT_EQ(recordFor(c.phrase, 0, 0), c.off);
    EXPECT_EQ(recordFor(c.phrase, 1, 0), c.on);
  }
}

TEST_F(SureMatchTest, TheVerdictNamesTheWordsTheMatchRestsOn) {
  state.inputText = cp("Любишь ли ты чай?");
  tokenizeInput(state, &state);
  const SureVerdict verdict = judgeMatch(state, &state, 1, false);
  EXPECT_TRUE(verdict.sure);
  EXPECT_EQ(verdict.frequentAt, 3);
  ASSERT_EQ(verdict.restsOn.size(), 3u);
  // In the variant's order, each counted up to the frequent mark.
  EXPECT_EQ(utf8(verdict.restsOn[0].word), "ты");
  EXPECT_EQ(verdict.restsOn[0].questions, 3);
  EXPECT_EQ(utf8(verdict.restsOn[1].word), "любишь");
  EXPECT_EQ(verdict.restsOn[1].questions, 3);
  EXPECT_EQ(utf8(verdict.restsOn[2].word), "чай");
  EXPECT_EQ(verdict.restsOn[2].questions, 1);

  state.inputText = cp("ты умеешь летать");
  tokenizeInput(state, &state);
  const SureVerdict guess = judgeMatch(state, &state, 1, false);
  EXPECT_FALSE(guess.sure);
  ASSERT_EQ(guess.restsOn.size(), 1u);
  EXPECT_EQ(utf8(guess.restsOn[0].word), "ты");
}

// The second look is judged by the same rule, by the words the phrase's
// words were like; it is not taken after a match was set aside.
TEST_F(SureMatchTest, TheSecondLookIsJudgedByTheWordsItFoundLike) {
  struct Case {
    const char* phrase;
    int off;
    int on;
  } cases[] = {
      // "ты" matches record 1 exactly: set aside, and a phrase whose words
      // the base holds gets no second look, though "шеколад" is like
      // "шоколад".
      {"ты шеколад", 1, -1},
      {"любишь шеколад", 1, -1},
      // Nothing matches exactly; the second look finds "любишь" and the
      // rare "шоколад".
      {"любиш шеколад", 10, 10},
      // Nothing matches exactly; the second look finds only "любишь".
      {"любиш", 6, -1},
      {"расскажи анекдоты", 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    EXPECT_EQ(recordFor(c.phrase, 0, 1), c.off);
    EXPECT_EQ(recordFor(c.phrase, 1, 1), c.on);
  }
}

TEST(SureMatchMark, TheFrequentMarkGrowsWithTheBase) {
  struct Case {
    int records;
    int frequentAt;
  } cases[] = {{0, 3}, {1, 3}, {567, 3}, {600, 3}, {601, 4}, {10000, 50}};
  for (const Case& c : cases) {
    KnowledgeBase base;
    base.recordCount = c.records;
    EXPECT_EQ(frequentWordQuestions(base), c.frequentAt) << c.records;
  }
}

// With the switch on, «Не понял...» is said, the teaching goes on as ever,
// and what was set aside is kept for «Почему?».
TEST_F(SureMatchTest, ASetAsideMatchAsksToBeTaught) {
  const std::string before = readFile("Baza.bzk");
  state.sureAnswersOnly = 1;
  say("ты умеешь летать");
  EXPECT_EQ(lastPaneLine(),
            " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь "
            "пустую строку.");
  EXPECT_EQ(state.lastReplyKind, ReplyKind::notUnderstood);
  EXPECT_EQ(state.lastReplySetAside, 1);
  EXPECT_FALSE(state.lastSetAsideSimilar);
  say("Нет, не умею.");
  state.sureAnswersOnly = 0;
  say("ты умеешь летать");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Нет, не умею.");
  EXPECT_EQ(state.lastReplySetAside, -1);
  EXPECT_NE(readFile("Baza.bzk"), before);
}

}  // namespace
}  // namespace zorvan
