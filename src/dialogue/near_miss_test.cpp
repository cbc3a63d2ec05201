// The second look at a phrase nothing matched: the near misses it takes and
// those it must not, and the switch with its settings file.
#include <gtest/gtest.h>

#include <optional>

#include "dialogue/menu.h"
#include "dialogue/settings.h"
#include "reply/answer.h"
#include "reply/matcher.h"
#include "reply/tokenize.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;

class NearMissTest : public testing::ProgramFolderTest {
 protected:
  // The record a phrase is answered from with the switch on, -1 for «Не
  // понял...», -2 when the plain matching answers it already.
  int recordFor(const std::string& phraseUtf8) {
    state.inputText = cp(phraseUtf8);
    tokenizeInput(state, &state);
    if (findBestRecord(&state, &state)) return -2;
    state.understandSimilar = 1;
    return findAnsweringRecord(&state, &state).value_or(-1);
  }
};

TEST_F(NearMissTest, NearMissesReachTheirRecordOrNothing) {
  writeFile("Baza.bzk", cp("!Жираф большой, ему видней.#Жираф\r\n"
                           "!Здравствуй!#Привет\r\n"
                           "!До встречи!#До свидания\r\n"
                           "!Ёлочка, зажгись!#Ёлка\r\n"
                           "!Хорошо.#Как дела у тебя сегодня\r\n"
                           "!Про слона.#Слон\r\n"
                           "!Кот мурлычет.#Кот\r\n"
                           "!Я люблю книги.#Интересная книга\r\n"
                           "!Спасибо, всегда рад.#Спасибо"));
  writeFile("Iskluchenie.txt", cp("!у\r\n!ну\r\n!и"));
  start();
  struct Case {
    const char* phrase;
    int record;
  };
  static const Case kCases[] = {
      {"жираф", -2},  // the plain match: the second look never runs
      // Russian word forms.
      {"жирафа?", 0},
      {"Жирафу", 0},
      {"жирафом!", 0},
      {"интересные книги", 7},
      {"книгу", 7},  // one word of two variant words: half is enough
      // Smileys and repeated punctuation at a word's end.
      {"жираф)", 0},
      {"Привет))", 1},
      {"привет:)", 1},
      {"привет;-)", 1},
      {"жираф(", 0},
      {"ну)", -1},  // a stop word behind its smiley
      {")))", -1},
      // One typo in words of five letters or more.
      {"Прифет", 1},   // a letter changed
      {"приет", 1},    // a letter missing
      {"приввет", 1},  // a letter added
      {"пирвет", 1},   // two neighbours swapped
      {"спасиб", 8},
      {"спсибо", 8},
      {"спасибл", 8},
      {"жирфа", 0},    // five letters, two swapped
      {"превед", -1},  // two letters changed
      // "ё" and "е" are one letter.
      {"елка", 3},
      {"ёлки", 3},
      // Too short for a typo.
      {"слно", -1},
      {"кт", -1},
      {"кит", -1},
      // Less than half of a variant's words.
      {"как поживаешь", -2},     // "как" matches as it is
      {"дело сигодня", -1},      // two of five words
      {"дело сигодня тебе", 4},  // three of five
      {"делишки", -1},
      // Nothing like any word.
      {"бегемот", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.phrase);
    EXPECT_EQ(recordFor(c.phrase), c.record);
  }
}

// findBestRecord's rule picks among the variants the second look scores: more
// words matched first, then a complete variant, then the lowest record.
TEST_F(NearMissTest, TheMatchersRulePicksTheRecord) {
  writeFile("Baza.bzk", cp("!Один.#большой жираф\r\n"
                           "!Два.#жираф\r\n"
                           "!Три.#большой жираф гуляет\r\n"
                           "!Четыре.#жираф"));
  start();
  EXPECT_EQ(recordFor("жирафа"), 1) << "complete before incomplete, lowest record";
  EXPECT_EQ(recordFor("большого жирафа"), 0) << "two words before one";
  EXPECT_EQ(recordFor("большие жирафы гуляют"), 2);
}

TEST_F(NearMissTest, TheSwitchItsFileAndTheConversation) {
  writeFile("Baza.bzk", cp("!Жираф большой, ему видней.#Жираф"));
  start();
  EXPECT_EQ(state.understandSimilar, 0) << "a folder without the file keeps the plain matching";
  EXPECT_FALSE(menuItemChecked(state, kCommandUnderstandSimilar));
  say("жирафа?");
  EXPECT_EQ(lastPaneLine(),
            " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую "
            "строку.");
  say("");  // no teaching

  command(kCommandUnderstandSimilar);
  EXPECT_TRUE(menuItemChecked(state, kCommandUnderstandSimilar));
  EXPECT_EQ(readFile("Nastroyki.ini"), "PonimatPohozhie=1\r\n");
  say("жирафа?");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Жираф большой, ему видней.");
  EXPECT_EQ(state.awaitingAnswer, 0);
  say("жираф)");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Жираф большой, ему видней.");

  restart();
  EXPECT_EQ(state.understandSimilar, 1) << "the setting survives a restart";
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Жираф большой, ему видней.#Жираф"));
  command(kCommandUnderstandSimilar);
  EXPECT_EQ(readFile("Nastroyki.ini"), "PonimatPohozhie=0\r\n");
  say("жирафа?");
  EXPECT_EQ(state.awaitingAnswer, 1);
}

TEST_F(NearMissTest, SettingsFileLines) {
  struct Case {
    std::string file;
    int on;
  };
  // Lines that reach past the part of the file that is read.
  const std::string filler = "x=" + std::string(kSettingsBytesRead, 'x') + "\r\n";
  const std::string setting = "PonimatPohozhie=1";
  const std::string upToTheEnd(kSettingsBytesRead - setting.size(), ' ');
  const Case kCases[] = {
      {"PonimatPohozhie=1", 1},
      {"PonimatPohozhie=1\r\n", 1},
      {"  PonimatPohozhie=1\n", 1},
      {"\tPonimatPohozhie=1\n", 1},
      {"x=0\r\nPonimatPohozhie=1", 1},
      {"PonimatPohozhie=1\r\nPonimatPohozhie=0\r\n", 0},
      {"PonimatPohozhie=0\r\nPonimatPohozhie=1\r\n", 1},
      {"PonimatPohozhie=0", 0},
      {"PonimatPohozhie=", 0},
      {"ponimatpohozhie=1", 0},
      {"x PonimatPohozhie=1", 0},
      {"", 0},
      {std::string("PonimatPohozhie=1\r\n\0\0", 21), 1},
      {setting + "\r\n" + filler, 1},
      {filler + setting, 0},
      {upToTheEnd + setting, 1},
      {upToTheEnd + " " + setting, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file.substr(0, 40));
    writeFile("Nastroyki.ini", c.file);
    start();
    EXPECT_EQ(state.understandSimilar, c.on);
  }
}

}  // namespace
}  // namespace zorvan
