// Saving a record the bot would never give: the editor says who answers
// instead and offers that record's set.
#include <gtest/gtest.h>

#include <string>

#include "app/common/editor_session.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::ProgramFolderTest;
using testing::utf8;

// Three records with CR LF between them and none after the last, so an added record shows up in
// the file as "\r\n" plus its own line. The first question ends in a full stop: a typed "Ты любишь
// кошек" reaches that record without having the same text, which is the situation that leads to an
// offer.
const char* const kBase =
    "!Котики — это прекрасно!#Ты любишь кошек.\r\n"
    "!Гав!#собака\r\n"
    "!Пока!#пока";

class EditorJoinTest : public ProgramFolderTest {
 protected:
  // The base goes to disk before start(), so the program begins with these three records.
  void SetUp() override {
    writeFile("Baza.bzk", cp(kBase));
    start();
  }
  // Says the phrase at one second after another until answer is given.
  bool givenWithin(const char* phrase, const char* answer, int seconds) {
    for (int second = 0; second < seconds; ++second) {
      // The clock is set before the phrase is said, so each try falls on its own second: with
      // seconds = 20 the tries run from 1000 to 1019.
      platform.clock = 1000 + second;
      say(phrase);
      if (lastPaneLine() == std::string(" Гомбрик:   ") + answer) return true;
    }
    // Reached only when no try gave the answer; a match returns at once, so a large limit costs
    // little when the answer is common.
    return false;
  }
};

TEST_F(EditorJoinTest, ASavedRecordAnotherSetAlwaysAnswersIsToldAndOffered) {
  struct Case {
    const char* answer;
    const char* questions;
    const char* message;
    bool offered;
  } cases[] = {
      {"Мурр!", "Ты любишь кошек",
       "Запись добавлена в базу. На этот вопрос всегда отвечает запись «Котики — это "
       "прекрасно!».",
       true},
      {"Гав-гав!", "Собака",
       "Запись добавлена в базу. На этот вопрос всегда отвечает запись «Гав!».", true},
      // The same question text: already in the set.
      {"Мяу.", "Ты любишь кошек.", "Запись добавлена в базу.", false},
      // Heard for its other question.
      {"Хм.", "Ты любишь кошек\nмурр",
       "Запись добавлена в базу. На вопрос «Ты любишь кошек» всегда отвечает запись «Котики — "
       "это прекрасно!».",
       false},
      // Its questions go to two sets: neither holds it whole.
      {"Хм.", "Ты любишь кошек\nсобака",
       "Запись добавлена в базу. На вопрос «Ты любишь кошек» всегда отвечает запись «Котики — "
       "это прекрасно!». На вопрос «собака» всегда отвечает запись «Гав!».",
       false},
  };
  // Each case adds a record, so the file is written afresh and the program restarted; otherwise a
  // later case would also meet the earlier answers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.questions);
    writeFile("Baza.bzk", cp(kBase));
    restart();
    EditorSession session(&state);
    // With npos the form is empty and saving adds a record, hence "Запись добавлена" in the
    // expected messages.
    session.openForm(EditorSession::npos);
    const FormResult saved = session.saveForm(cp(c.answer), cp(c.questions), false);
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(utf8(saved.message), c.message);
    // Only the presence of an offer is compared here; its wording is checked in the joining test.
    EXPECT_EQ(!saved.joinOffer.empty(), c.offered);
  }
}

TEST_F(EditorJoinTest, JoiningGivesTheRecordTheSetsQuestionAndTheBotGivesIt) {
  EditorSession session(&state);
  session.openForm(EditorSession::npos);
  const FormResult saved = session.saveForm(cp("Мурр!"), cp("Ты любишь кошек"), false);
  ASSERT_TRUE(saved.saved);
  EXPECT_EQ(utf8(saved.joinOffer),
            "Поставить запись в набор записи «Котики — это прекрасно!» (тот же текст вопроса), "
            "чтобы бот выбирал ответ из них случайно?");
  EXPECT_FALSE(givenWithin("ты любишь кошек", "Мурр!", 20));

  const FormResult joined = session.joinSet(Answer::yes);
  ASSERT_TRUE(joined.saved) << utf8(joined.message);
  // Joining replaces the typed question with the set's own text, so the saved line gains the full
  // stop.
  EXPECT_EQ(readFile("Baza.bzk"), cp(std::string(kBase) + "\r\n!Мурр!#Ты любишь кошек."));
  // The form follows its record, now in the set.
  EXPECT_EQ(utf8(session.questionsField(session.formRow())), "Ты любишь кошек.");
  EXPECT_EQ(utf8(session.setCell(session.formRow())), "2 из 2");
  // The choice within the set is random, so both answers get up to 1000 tries and need to appear
  // just once each.
  EXPECT_TRUE(givenWithin("ты любишь кошек", "Мурр!", 1000));
  EXPECT_TRUE(givenWithin("ты любишь кошек", "Котики — это прекрасно!", 1000));

  // Undo takes the joining back, then the record.
  ASSERT_TRUE(session.undo().saved);
  // The save and the joining are two separate undo steps: the first undo brings back the question
  // as typed, without the full stop, and the second removes the record.
  EXPECT_EQ(readFile("Baza.bzk"), cp(std::string(kBase) + "\r\n!Мурр!#Ты любишь кошек"));
  ASSERT_TRUE(session.undo().saved);
  EXPECT_EQ(readFile("Baza.bzk"), cp(kBase));
}

TEST_F(EditorJoinTest, AChangedRecordIsCheckedAndNoLeavesItAsSaved) {
  EditorSession session(&state);
  // Row 2 is the «Пока!» record; its question changes from "пока" to "Собака", so the check also
  // covers a changed record, not just an added one.
  session.openForm(2);
  const FormResult saved = session.saveForm(cp("Пока!"), cp("Собака"), false);
  ASSERT_TRUE(saved.saved);
  EXPECT_EQ(utf8(saved.message), "Сохранено в базе. На этот вопрос всегда отвечает запись «Гав!».");
  ASSERT_FALSE(saved.joinOffer.empty());
  // The save has already changed the file, so its bytes now, not kBase, are what a declined offer
  // must leave.
  const std::string afterSave = readFile("Baza.bzk");
  EXPECT_FALSE(session.joinSet(Answer::no).saved);
  EXPECT_EQ(readFile("Baza.bzk"), afterSave);
  // The offer is answered once.
  EXPECT_FALSE(session.joinSet(Answer::yes).saved);
  EXPECT_EQ(readFile("Baza.bzk"), afterSave);
}

}  // namespace
}  // namespace zorvan
