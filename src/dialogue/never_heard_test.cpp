/*
 * Checks how the editor finds questions that can never bring their own record's answer because
 * another record's question set wins the match. checkHeard collects each lost question with its
 * winner, heardText and joinOfferText put that into words, and joinedDraft builds a draft that
 * shares the winner's set. The tests run these on a base loaded at start, and the last one
 * confirms the verdict by asking the program itself. The check works on the state the conversation
 * uses, so it has to leave the matcher's fields as it found them.
 */
#include "edit/never_heard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/knowledge_base.h"
#include "edit/knowledge_editor.h"
#include "edit/why_answer.h"
#include "testing/program_folder_fixture.h"

#ifndef ZORVAN_DATA_DIR
#error "ZORVAN_DATA_DIR must name the folder of the built starter files"
#endif

namespace zorvan::edit {
namespace {

using testing::cp;
using testing::ProgramFolderTest;
using testing::utf8;

// Records that are given, and records whose questions another set answers:
// a question text one "." apart, a question another record holds as well
// and earlier, a question of stop words only (nothing answers it).
const char* const kBase =
    "!Котики — это прекрасно!#Ты любишь кошек.\r\n"  // 0
    "!Мурр!#Ты любишь кошек\r\n"                     // 1: lost to 0
    "!Мяу.#Ты любишь кошек.\r\n"                     // 2: in 0's set
    "!Гав!#собака\r\n"                               // 3
    "!Да!#любишь\r\n"                                // 4: complete beats partial
    "!Ой.#ты любишь кошек и собак\r\n"               // 5: more words win
    "!Хм.#кошек#собака\r\n"                          // 6: one of two lost
    "!Всё.#у\r\n"                                    // 7: stop word only
    "!Тоже гав.#Собака\r\n"                          // 8: lost to 3
    "!Мр.#ты любишь кошек?#кошек.";                  // 9: lost to 0 and to 6

class NeverHeardTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    // The stop words and the base are in place before start reads them; a test that needs another
    // base writes it and then restarts.
    writeFile("Iskluchenie.txt", cp("!у"));
    writeFile("Baza.bzk", cp(kBase));
    start();
  }
};

// Keeps the order of check.lost, so one comparison covers how many questions were lost, in what
// order and to which record.
std::vector<std::string> winners(const HeardCheck& check) {
  std::vector<std::string> answers;
  for (const LostQuestion& lost : check.lost) answers.push_back(utf8(lost.winnerAnswer));
  return answers;
}

TEST_F(NeverHeardTest, FindsTheQuestionsAnotherSetAlwaysAnswers) {
  struct Case {
    int record;
    std::vector<std::string> winners;
    // True only when each of the record's questions is lost: record 6 loses «собака» to 3 but
    // keeps «кошек», so it is false, while record 9 loses both.
    bool neverHeard;
  } cases[] = {
      {0, {}, false},       {1, {"Котики — это прекрасно!"}, true},
      {2, {}, false},       {3, {}, false},
      {4, {}, false},       {5, {}, false},
      {6, {"Гав!"}, false}, {7, {}, false},
      {8, {"Гав!"}, true},  {9, {"Котики — это прекрасно!", "Хм."}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const HeardCheck check = checkHeard(&state, c.record);
    EXPECT_EQ(winners(check), c.winners);
    EXPECT_EQ(check.neverHeard(), c.neverHeard);
    // The lookup by record text has to reach the same verdict as the lookup by index.
    EXPECT_EQ(winners(checkHeard(&state, recordTextAt(state, c.record))), c.winners);
  }
  // A text that no record has gives a check of zero questions, not a failure.
  EXPECT_EQ(checkHeard(&state, cp("Нет такой#записи")).questionCount, 0);
}

// Joining means taking over the winner's question text, so record 8 trades «Собака» for the
// «собака» of record 3. That needs a single winning set: record 9 is never heard either, but its
// two questions go to records 0 and 6.
TEST_F(NeverHeardTest, OffersTheSetOnlyWhenEveryQuestionGoesToOne) {
  struct Case {
    int record;
    const char* joined;  // the record text after joining; "" when not offered
  } cases[] = {
      {1, "Мурр!#Ты любишь кошек."},
      {8, "Тоже гав.#собака"},
      {6, ""},  // its other question is answered by it
      {9, ""},  // lost to two sets
      {0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const HeardCheck check = checkHeard(&state, c.record);
    const std::optional<RecordDraft> joined =
        joinedDraft(draftOf(recordTextAt(state, c.record)), check);
    EXPECT_EQ(joined ? utf8(recordTextOf(*joined)) : "", c.joined);
  }
}

TEST_F(NeverHeardTest, SaysWhoAnswersInsteadNamingLongAnswersShort) {
  // A record with one question gets the short wording, «этот вопрос»; with two, as in record 9,
  // each lost question is quoted.
  EXPECT_EQ(utf8(heardText(checkHeard(&state, 1))),
            "На этот вопрос всегда отвечает запись «Котики — это прекрасно!».");
  EXPECT_EQ(utf8(heardText(checkHeard(&state, 9))),
            "На вопрос «ты любишь кошек?» всегда отвечает запись «Котики — это прекрасно!». "
            "На вопрос «кошек.» всегда отвечает запись «Хм.».");
  EXPECT_EQ(heardText(checkHeard(&state, 0)), "");

  // Built by hand: one question, lost to an answer of 100 letters. The name is cut to 57 letters
  // plus "...", 60 characters in total.
  const HeardCheck longAnswer{1, {{cp("вопрос"), std::string(100, 'a'), cp("вопрос")}}};
  EXPECT_EQ(utf8(heardText(longAnswer)),
            "На этот вопрос всегда отвечает запись «" + std::string(57, 'a') + "...».");
  EXPECT_NE(utf8(joinOfferText(longAnswer)).find(std::string(57, 'a') + "...»"), std::string::npos);
}

TEST_F(NeverHeardTest, AQuestionPartTheEditorCannotWriteBackIsNotOffered) {
  // The winner's set has an empty question between its two "#". A draft drops empty parts and
  // would be written as «кот#кошка», which is another set, so joining would not take place.
  const HeardCheck check{1, {{cp("кот"), cp("Кот."), cp("кот##кошка")}}};
  EXPECT_FALSE(joinedDraft({cp("Мяу"), {cp("кот")}}, check));
}

TEST_F(NeverHeardTest, LeavesTheConversationsScoresAndLatestReplyAsTheyWere) {
  say("собака");
  // A copy made ahead of the checks; after, below, refers to the live state, so the comparisons
  // show what the checks changed.
  const MatcherState before = state;
  const std::string pane = state.displayText;
  for (int record = 0; record < state.recordCount; ++record) checkHeard(&state, record);
  const MatcherState& after = state;
  EXPECT_EQ(after.inputWords, before.inputWords);
  EXPECT_EQ(after.inputWordCount, before.inputWordCount);
  EXPECT_EQ(after.matchCounts, before.matchCounts);
  EXPECT_EQ(after.scoredKeys, before.scoredKeys);
  EXPECT_EQ(after.scoredFromWords, before.scoredFromWords);
  EXPECT_EQ(after.candidates, before.candidates);
  EXPECT_EQ(after.lastReplyKind, before.lastReplyKind);
  EXPECT_EQ(after.lastReplyBest, before.lastReplyBest);
  EXPECT_EQ(after.lastReplyGiven, before.lastReplyGiven);
  EXPECT_EQ(state.displayText, pane);
  // The next reply still clears what the latest one scored.
  say("любишь");
  // Record 4 is the one whose whole question is «любишь»; the others that hold the word need more
  // words, so scores left over from «собака» or from the checks could spoil this reply.
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Да!");
}

TEST_F(NeverHeardTest, WhyTellsWhenTheRecordItNamesIsNeverGivenForAQuestion) {
  // The second record is reached by «мурр», but its other question has the same words as the first
  // record's and is lost to it.
  writeFile("Baza.bzk", cp("!Котики.#Ты любишь кошек.\r\n!Мурр!#Ты любишь кошек#мурр"));
  restart();
  say("мурр");
  const std::vector<std::string> lines = whyLines(explainLastReply(&state));
  std::vector<std::string> shown;
  for (const std::string& line : lines) shown.push_back(utf8(line));
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "  На вопрос «Ты любишь кошек» всегда отвечает запись «Котики.»."),
            shown.end());

  // Now the first record answers, and it loses nothing, so the explanation has no such line.
  say("ты любишь кошек");
  for (const std::string& line : whyLines(explainLastReply(&state))) {
    EXPECT_EQ(utf8(line).find("всегда отвечает"), std::string::npos) << utf8(line);
  }
}

std::string starterBase() {
  // Binary mode keeps the line ends and the single-byte text as they are in the file. If the file
  // can't be opened the result is empty, which the caller asserts against.
  std::ifstream in(std::string(ZORVAN_DATA_DIR) + "/Baza.bzk", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The starter base asks "Ты любишь кошек." as teaching wrote it; a record
// added in the editor without the full stop is never given until it joins
// that set.
TEST_F(NeverHeardTest, ARecordAddedForAStarterQuestionJoinsItsSetAndIsGiven) {
  const std::string starter = starterBase();
  ASSERT_FALSE(starter.empty());
  writeFile("Baza.bzk", starter);
  restart();
  KnowledgeEditor editor(&state);
  editor.open();
  ASSERT_TRUE(editor.add({cp("Мурр!"), {cp("Ты любишь кошек")}}, false).saved);

  const HeardCheck check = checkHeard(&state, cp("Мурр!#Ты любишь кошек"));
  ASSERT_TRUE(check.neverHeard());
  EXPECT_EQ(utf8(check.lost.front().winnerQuestions), "Ты любишь кошек.");
  // Asked under fifty clock values, so that one lucky reply can't pass for never being given.
  for (int second = 0; second < 50; ++second) {
    platform.clock = second;
    say("ты любишь кошек");
    ASSERT_NE(lastPaneLine(), " Гомбрик:   Мурр!");
  }

  const std::optional<RecordDraft> joined =
      joinedDraft({cp("Мурр!"), {cp("Ты любишь кошек")}}, check);
  ASSERT_TRUE(joined);
  // The row is looked up by the old record text, since the starter base decides where the added
  // record stands.
  ASSERT_TRUE(editor.replace(editor.rowOf(cp("Мурр!#Ты любишь кошек")), *joined, false).saved);
  EXPECT_TRUE(checkHeard(&state, cp("Мурр!#Ты любишь кошек.")).lost.empty());
  bool given = false;
  // A record in a shared set is one of several possible answers, so no single asking has to give
  // it; the loop stops at the first clock value that does.
  for (int second = 0; second < 1000 && !given; ++second) {
    platform.clock = second;
    say("ты любишь кошек");
    given = lastPaneLine() == " Гомбрик:   Мурр!";
  }
  EXPECT_TRUE(given);
}

}  // namespace
}  // namespace zorvan::edit
