/*
 * Checks that the explanation of the bot's last reply agrees with what the bot did. The fixture
 * starts the program on a small fixed base; a test says a phrase, asks explainLastReply for a
 * WhyAnswer, and compares its fields or the lines whyLines makes of it. The phrase has to come
 * first, because the explanation is about the latest reply held in the shared state. It also looks
 * at the base and settings as they are now, so later teaching, editing or switching shows in it,
 * while asking must itself change nothing.
 */
#include "edit/why_answer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "edit/knowledge_editor.h"
#include "testing/program_folder_fixture.h"

namespace zorvan::edit {
namespace {

using testing::cp;
using testing::ProgramFolderTest;
using testing::utf8;

// Converting the whole list lets the tests compare with UTF-8 literals and print readable lines on
// failure.
std::vector<std::string> utf8All(const std::vector<std::string>& texts) {
  std::vector<std::string> all;
  for (const std::string& text : texts) all.push_back(utf8(text));
  return all;
}

class WhyAnswerTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    writeFile("Iskluchenie.txt", cp("!у"));
    // Tests refer to these records by index from 0: «Хорошо» is 0, «Отлично» 1, the giraffe 2.
    // Records 3 and 4 share the question «привет» to give a random pick. Reordering them breaks
    // those numbers.
    writeFile("Baza.bzk", cp("!Хорошо.#как дела#как ты\r\n!Отлично!#как у тебя дела сегодня\r\n"
                             "!Жираф — животное.#жираф\r\n!Привет!#привет\r\n!Здравствуй!#привет"));
    start();
  }
};

TEST_F(WhyAnswerTest, NamesTheRecordTheMatchedWordsAndTheScore) {
  say("как у тебя дела?");
  // Record 1 wins with «как», «тебя» and «дела», a score of 3, over the complete «как дела» of
  // record 0 with 2. The stop word «у» earns nothing but still counts in the variant's 5 words.
  const WhyAnswer why = explainLastReply(&state);
  EXPECT_EQ(why.kind, ReplyKind::matched);
  EXPECT_EQ(utf8All(why.phraseWords), (std::vector<std::string>{"как", "у", "тебя", "дела"}));
  EXPECT_EQ(utf8All(why.stopWords), std::vector<std::string>{"у"});
  EXPECT_EQ(utf8All(why.matchedWords), (std::vector<std::string>{"как", "тебя", "дела"}));
  EXPECT_EQ(why.given.record, 1);
  EXPECT_EQ(why.given.score, 3);
  EXPECT_EQ(why.given.words, 5);
  EXPECT_TRUE(why.sameQuestion.empty());
  const std::vector<std::string> lines = utf8All(whyLines(why));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "  Счёт: 3 из 5 слов вопроса «как у тебя дела сегодня»"),
            lines.end());
}

TEST_F(WhyAnswerTest, ShowsTheOtherRecordsOfTheRandomSet) {
  say("привет");
  const WhyAnswer why = explainLastReply(&state);
  ASSERT_EQ(why.kind, ReplyKind::matched);
  ASSERT_EQ(why.sameQuestion.size(), 1u);
  EXPECT_NE(why.given.record, why.sameQuestion[0].record);
  // The matcher settles on the lowest record of the equal ones, 3, while the one actually given is
  // drawn at random and may be 3 or 4. Hence the check below accepts either text.
  EXPECT_EQ(why.chosen.record, 3);
  const std::string given = utf8(why.given.text);
  EXPECT_TRUE(given == "Привет!#привет" || given == "Здравствуй!#привет") << given;
}

TEST_F(WhyAnswerTest, AfterAMissShowsTheNearestRecords) {
  say("жирафа видел?");
  const WhyAnswer why = explainLastReply(&state);
  EXPECT_EQ(why.kind, ReplyKind::notUnderstood);
  ASSERT_FALSE(why.nearest.empty());
  EXPECT_EQ(utf8(why.nearest[0].text), "Жираф — животное.#жираф");
  // Once taught, the new record is the nearest to that phrase.
  say("Не знаю.");
  // The latest exchange was the teaching, yet the explanation still concerns the miss before it.
  // The nearest records are looked up afresh, so the record just taught comes first.
  const WhyAnswer taught = explainLastReply(&state);
  EXPECT_EQ(taught.kind, ReplyKind::notUnderstood);
  ASSERT_EQ(taught.nearest.size(), 2u);
  EXPECT_EQ(utf8(taught.nearest[0].text), "Не знаю.#Жирафа видел?");
}

TEST_F(WhyAnswerTest, AfterTheSecondLookNamesTheBaseWordAndHowItIsLike) {
  state.understandSimilar = 1;
  // Each phrase differs from its base word in another way, apart from «превет», whose word belongs
  // to two records. Only the line of matched words is checked, so it does not matter which of the
  // two answers.
  struct Case {
    const char* phrase;
    const char* matched;  // the line "Совпали: ..."
  } cases[] = {
      {"жирафа?", "Совпали: жирафа (похоже на «жираф»: другая форма слова)"},
      {"жыраф", "Совпали: жыраф (похоже на «жираф»: опечатка: другая буква)"},
      {"жирраф", "Совпали: жирраф (похоже на «жираф»: опечатка: лишняя буква)"},
      {"ижраф", "Совпали: ижраф (похоже на «жираф»: опечатка: переставлены соседние буквы)"},
      {"жираф)))",
       "Совпали: жираф))) (похоже на «жираф»: то же слово без смайлика и знаков в "
       "конце)"},
      {"превет", "Совпали: превет (похоже на «привет»: опечатка: другая буква)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    say(c.phrase);
    const WhyAnswer why = explainLastReply(&state);
    ASSERT_EQ(why.kind, ReplyKind::similar);
    const std::vector<std::string> lines = utf8All(whyLines(why));
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.matched), lines.end())
        << ::testing::PrintToString(lines);
  }
}

TEST_F(WhyAnswerTest, AfterAMissSaysWhatTheSecondLookWouldHaveGiven) {
  const std::string wouldHave =
      "С включённым «Понимать похожие слова» (меню «Управление») я бы понял эту фразу: ответила "
      "бы запись:";
  say("жирафа?");
  ASSERT_EQ(state.awaitingAnswer, 1);
  const std::string pane = state.displayText;
  WhyAnswer why = explainLastReply(&state);
  ASSERT_EQ(why.kind, ReplyKind::notUnderstood);
  EXPECT_EQ(why.secondLook.record, 2);
  std::vector<std::string> lines = utf8All(whyLines(why));
  auto said = std::find(lines.begin(), lines.end(), wouldHave);
  ASSERT_NE(said, lines.end()) << ::testing::PrintToString(lines);
  // Guards the indexing below: the note must be followed by at least the answer, the questions and
  // the similar words, 4 lines in all.
  ASSERT_GE(lines.end() - said, 4);
  EXPECT_EQ(said[1], "  Ответ: Жираф — животное.");
  EXPECT_EQ(said[2], "  Вопросы: жираф");
  EXPECT_EQ(lines.back(), "  Похожие слова: жирафа (похоже на «жираф»: другая форма слова)");
  // Looking changed nothing: the bot still waits to be taught that phrase.
  EXPECT_EQ(state.understandSimilar, 0);
  EXPECT_EQ(state.awaitingAnswer, 1);
  EXPECT_EQ(state.displayText, pane);
  // An empty line ends the wait. Without it «бегемот» would be taken as the answer to «жирафа?»
  // and taught.
  say("");

  // A phrase the second look does not understand either: no such line.
  say("бегемот");
  lines = utf8All(whyLines(explainLastReply(&state)));
  EXPECT_EQ(
      std::find_if(lines.begin(), lines.end(),
                   [](const std::string& line) { return line.find("бы понял") != line.npos; }),
      lines.end())
      << ::testing::PrintToString(lines);
  say("");

  // With the switch on since, the note says the phrase is understood now.
  say("жирафа?");
  // The switch is turned on only after the miss, so the reply stays a miss and only the wording of
  // the note changes.
  state.understandSimilar = 1;
  lines = utf8All(whyLines(explainLastReply(&state)));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "По похожим словам эту фразу я теперь понимаю: ответила бы запись:"),
            lines.end())
      << ::testing::PrintToString(lines);
}

TEST_F(WhyAnswerTest, FollowsItsRecordThroughTheEditorsChanges) {
  say("как у тебя дела?");
  KnowledgeEditor editor(&state);
  editor.open();
  // Removing another record may shift the numbers, so the explanation has to find its record again
  // and not trust the old index. The row is looked up by text for the next removal for the same
  // reason.
  ASSERT_TRUE(editor.remove(0).saved);
  EXPECT_EQ(utf8(explainLastReply(&state).given.text), "Отлично!#как у тебя дела сегодня");
  ASSERT_TRUE(editor.remove(editor.rowOf(cp("Отлично!#как у тебя дела сегодня"))).saved);
  const WhyAnswer gone = explainLastReply(&state);
  // A record number of -1 means the answering record is no longer in the base, and the last line
  // then says so.
  EXPECT_EQ(gone.given.record, -1);
  const std::vector<std::string> lines = utf8All(whyLines(gone));
  EXPECT_NE(lines.back().find("уже нет"), std::string::npos) << lines.back();
}

TEST_F(WhyAnswerTest, OnlyReads) {
  EXPECT_EQ(explainLastReply(&state).kind, ReplyKind::none);
  say("как дела");
  const std::string pane = state.displayText;
  const double turns = state.turnWeight;
  const std::vector<std::string> files = folderListing();
  const std::string base = readFile("Baza.bzk");
  // Asked three times, so that even a small effect on the pane, the turn weight or the files would
  // show in the comparisons.
  for (int i = 0; i < 3; ++i) whyLines(explainLastReply(&state));
  EXPECT_EQ(state.displayText, pane);
  EXPECT_EQ(state.turnWeight, turns);
  EXPECT_EQ(folderListing(), files);
  EXPECT_EQ(readFile("Baza.bzk"), base);
  // The conversation must also carry on as usual afterwards: this phrase still gets record 1 by
  // its score of 3.
  say("как у тебя дела?");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Отлично!");
}

}  // namespace
}  // namespace zorvan::edit
