// «Почему?» after a match «Отвечать только уверенно» set aside: the record,
// the frequent words it matched by, and the mark of a frequent word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "edit/why_answer.h"
#include "testing/program_folder_fixture.h"

namespace zorvan::edit {
namespace {

using testing::cp;
using testing::utf8;

class WhySetAsideTest : public testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    writeFile("Baza.bzk", cp("!Я люблю чай.#ты любишь чай\r\n!Я программа.#кто ты\r\n"
                             "!Мне хорошо.#как ты\r\n!Да.#ты здесь"));
    start();
  }

  std::vector<std::string> lines() {
    std::vector<std::string> all;
    for (const std::string& line : whyLines(explainLastReply(&state))) all.push_back(utf8(line));
    return all;
  }

  bool shows(const std::string& line) {
    const std::vector<std::string> all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
};

TEST_F(WhySetAsideTest, NamesTheRecordAndItsFrequentWords) {
  state.sureAnswersOnly = 1;
  say("ты умеешь летать?");
  const WhyAnswer why = explainLastReply(&state);
  EXPECT_EQ(why.kind, ReplyKind::notUnderstood);
  EXPECT_EQ(why.setAside.record, 0);
  EXPECT_EQ(why.setAside.score, 1);
  EXPECT_TRUE(
      shows("Включено «Отвечать только уверенно»: запись ниже совпала только по частым "
            "словам, и я не стал гадать."));
  EXPECT_TRUE(
      shows("Совпавшие слова и в скольких разных вопросах базы они есть: ты 3+ "
            "(частое слово — в 3 и больше)."));
  EXPECT_TRUE(shows("  Ответ: Я люблю чай."));
  EXPECT_FALSE(shows("Ни один вопрос базы не набрал совпадений: поэтому «Не понял...»."));
}

TEST_F(WhySetAsideTest, AMissWithNothingSetAsideIsExplainedAsBefore) {
  for (const int sure : {0, 1}) {
    state.sureAnswersOnly = sure;
    say("жираф");
    EXPECT_EQ(explainLastReply(&state).setAside.record, -1);
    EXPECT_TRUE(shows("Ни один вопрос базы не набрал совпадений: поэтому «Не понял...»."));
    say("");  // declines the teaching
  }
}

// Once the record is changed so that the phrase's match is sure, the old
// reply is not said to have been set aside.
TEST_F(WhySetAsideTest, ARecordChangedSinceIsNotBlamed) {
  state.sureAnswersOnly = 1;
  say("ты умеешь летать?");
  say("");
  writeFile("Baza.bzk", cp("!Умею.#ты умеешь летать\r\n!Я программа.#кто ты\r\n"
                           "!Мне хорошо.#как ты\r\n!Да.#ты здесь"));
  reloadKnowledgeBase(&state);
  EXPECT_EQ(explainLastReply(&state).setAside.record, -1);
}

}  // namespace
}  // namespace zorvan::edit
