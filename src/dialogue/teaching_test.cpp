// Teaching an answer that holds "#": every way an answer reaches the base is
// refused the same way, the file is left byte for byte, and the bot keeps
// waiting so that the next reply is taught whole.
#include "teach/teaching.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/commands.h"
#include "dialogue/menu.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

class HashInAnswerTest : public testing::ProgramFolderTest {};

struct HashCase {
  const char* name;
  const char* base;     // "Baza.bzk" before the run, UTF-8
  bool learning;        // learning mode is switched on after start
  const char* phrase;   // said first in an ordinary conversation
  const char* refused;  // the answer holding "#"; empty: «Последняя фраза» is sent
  const char* personLine;  // the person's line the refused answer leaves in the pane
  const char* answer;      // the reply after the refusal
  const char* record;      // the line that reply appends, "!" included
  const char* askedAgain;  // said afterwards: the record must answer with its whole answer
};

TEST_F(HashInAnswerTest, RefusedLeavesTheFileAndTeachesTheNextReplyWhole) {
  static const HashCase cases[] = {
      {"typed answer", "", false, "кукабарра", "птица # из Австралии", "Птица # из Австралии.",
       "птица из Австралии", "!Птица из Австралии.#Кукабарра.", "кукабарра"},
      {"phrase with a leading full stop", "!Привет!#Привет.", false, "привет",
       ".птица # из Австралии", "Птица # из Австралии.", "птица", "!Птица.#Привет.", ""},
      {"# alone", "", false, "кукабарра", "#", "#.", "птица", "!Птица.#Кукабарра.", "кукабарра"},
      {"# at the start", "", false, "кукабарра", "#птица", "#птица.", "птица", "!Птица.#Кукабарра.",
       "кукабарра"},
      {"# at the end", "", false, "кукабарра", "птица#", "Птица#.", "птица", "!Птица.#Кукабарра.",
       "кукабарра"},
      {"learning-mode answer", "!Ответ#Вопрос", true, "", "новый # ответ", "Новый # ответ.",
       "новый ответ", "!Новый ответ.#Вопрос", ""},
      {"inserted last phrase in learning mode", "!Ответ#Вопрос один#Вопрос два", true, "", "",
       "Вопрос один#Вопрос два.", "ещё ответ", "!Ещё ответ.#Вопрос один#Вопрос два", ""},
  };
  const std::string refusal = " " + utf8(refusedAnswerText());
  for (const HashCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder / "Baza.bzk");
    if (*c.base != '\0') writeFile("Baza.bzk", cp(c.base));
    start();
    if (c.learning) command(kCommandLearningMode);
    if (*c.phrase != '\0') say(c.phrase);
    const std::string fileBefore = readFile("Baza.bzk");
    const std::string lastPhraseBefore = state.lastPhrase;
    const int cursorBefore = state.learningCursor;
    const int recordsBefore = state.recordCount;
    const std::size_t paneBefore = state.displayText.size();

    if (*c.refused != '\0') {
      say(c.refused);
    } else {
      command(kCommandLastPhrase);
      command(kCommandSay);
    }
    EXPECT_EQ(readFile("Baza.bzk"), fileBefore);
    EXPECT_EQ(state.recordCount, recordsBefore);
    EXPECT_EQ(state.taughtSinceStart, 0);
    EXPECT_EQ(state.baseReordered, 1);
    EXPECT_EQ(
        utf8(state.displayText.substr(paneBefore)),
        std::string(" Человек:  ") + c.personLine + "\n Гомбрик:  " + refusal.substr(1) + "\n");
    EXPECT_EQ(utf8(platform.statusLine), refusal) << "the reason stays on the status line";
    EXPECT_EQ(state.lastPhrase, lastPhraseBefore);
    EXPECT_EQ(state.learningCursor, cursorBefore) << "the same question is still open";
    EXPECT_EQ(state.awaitingAnswer, c.learning ? 0 : 1);

    say(c.answer);
    const std::string heldBefore = fileBefore == "<missing>" ? "" : fileBefore;
    EXPECT_EQ(readFile("Baza.bzk"), heldBefore + cp("\r\n") + cp(c.record));
    EXPECT_EQ(state.awaitingAnswer, 0);
    if (*c.askedAgain != '\0') {
      say(c.askedAgain);
      const std::string record = c.record;
      EXPECT_EQ(lastPaneLine(), " Гомбрик:   " + record.substr(1, record.find('#') - 1));
    }
    stop();
  }
}

}  // namespace
}  // namespace zorvan
