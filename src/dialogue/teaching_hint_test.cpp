// The hint beside the input box through a conversation's stages, and its
// shortening to the room a screen has.
#include "dialogue/teaching_hint.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/menu.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

class TeachingHintTest : public testing::ProgramFolderTest {
 protected:
  // 1000 columns are more than the sentences in these conversations need, so only calls that name
  // a width see shortening.
  std::string hint(std::size_t columns = 1000) const { return utf8(teachingHint(state, columns)); }
};

TEST_F(TeachingHintTest, FollowsTheConversation) {
  writeFile("Baza.bzk", cp("!Привет!#Привет#Здравствуй"));
  start();
  EXPECT_EQ(teachingStage(state), TeachingStage::firstStart);
  EXPECT_EQ(hint(), "Напишите фразу и нажмите Enter");
  say("жираф");
  EXPECT_EQ(teachingStage(state), TeachingStage::awaitingAnswer);
  // The hint quotes lastPhrase, not the typed text, hence the capital and the full stop.
  EXPECT_EQ(hint(), "Следующая фраза станет ответом на «Жираф.». Пустая строка — не учить.");
  say("");  // silence declines
  EXPECT_EQ(teachingStage(state), TeachingStage::talking);
  EXPECT_EQ(hint(), "");
  say("жираф");
  command(kCommandLastPhrase);  // drops the request
  EXPECT_EQ(hint(), "");
  say(".пятнистый");  // a full stop marks an answer: taught, nothing awaited after
  EXPECT_EQ(hint(), "");
  command(kCommandLearningMode);
  EXPECT_EQ(teachingStage(state), TeachingStage::learning);
  EXPECT_EQ(hint(),
            "Фраза станет ответом на вопрос «Привет#Здравствуй». Пустая строка — пропустить.");
  say("с # решёткой");  // refused: the same question stays
  EXPECT_EQ(teachingStage(state), TeachingStage::learning);
  command(kCommandLearningMode);
  // Not firstStart again: the conversation has already left its text behind.
  EXPECT_EQ(teachingStage(state), TeachingStage::talking);
}

// While an answer is awaited processTurn leaves lastPhrase alone, so after the refusal the hint
// still quotes the first phrase and not the refused one.
TEST_F(TeachingHintTest, RefusedAnswerKeepsTheWaitingHint) {
  start();
  say("кукабарра");
  say("птица # из Австралии");
  EXPECT_EQ(hint(), "Следующая фраза станет ответом на «Кукабарра.». Пустая строка — не учить.");
}

// The question has 34 characters. The long frame takes 63 columns: 80 leave room for 17, while 70
// leave 7, under the minimum of 8, so the short sentence takes over. Its frame is 29: 39 leave 10
// and 31 leave 2, the least it accepts. At 20 the frame itself no longer fits, and the short
// sentence is cut to 19 characters and the ellipsis.
TEST_F(TeachingHintTest, ShortensTheQuestionThenTheSentenceToTheRoom) {
  start();
  state.awaitingAnswer = 1;
  state.lastPhrase = cp("Сколько лет живут жирафы в неволе.");
  static const struct {
    std::size_t columns;
    const char* expected;
  } cases[] = {
      {200,
       "Следующая фраза станет ответом на «Сколько лет живут жирафы в неволе.». Пустая строка "
       "— не учить."},
      {80, "Следующая фраза станет ответом на «Сколько лет живу…». Пустая строка — не учить."},
      {70, "Ответ на «Сколько лет живут жирафы в неволе.»; пусто — не учить"},
      {39, "Ответ на «Сколько л…»; пусто — не учить"},
      {31, "Ответ на «С…»; пусто — не учить"},
      {20, "Ответ на «Сколько л…"},
      {1, "…"},
      {0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    const std::string shown = teachingHint(state, c.columns);
    // Measured before utf8(), where one byte is still one column; Cyrillic letters take two bytes
    // in UTF-8.
    EXPECT_LE(shown.size(), c.columns);
    EXPECT_EQ(utf8(shown), c.expected);
  }
  // The whole long sentence takes 97 columns, so the sweep crosses each change of form, including
  // widths the table leaves out.
  for (std::size_t columns = 0; columns < 120; ++columns) {
    EXPECT_LE(teachingHint(state, columns).size(), columns);
  }
}

}  // namespace
}  // namespace zorvan
