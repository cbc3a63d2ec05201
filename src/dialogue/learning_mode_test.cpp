/*
 * Checks the learning mode, in which the bot walks its own records, shows each question with the
 * answers it knows and teaches the next reply as one more answer. The tests switch it with a menu
 * command, reply with say(), where an empty reply skips, and compare the conversation, Baza.bzk
 * and the cursor. The cursor is the index of the record last asked about, or -1 before the first
 * and after the last; it is kept in par.ini between runs. The reader of that file is also tested
 * alone, against a table and against a second reader built on the standard library.
 */
#include "teach/learning_mode.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "dialogue/menu.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::ProgramFolderTest;
using testing::utf8;

// Whole lines with their line ends, so that an expected conversation can be put together by
// joining them.
constexpr const char* kOn = " Гомбрик:  Включен режим обучения. Теперь я буду задавать вопросы.\n";
constexpr const char* kSkip = " Гомбрик:  Пропустил...\n";
constexpr const char* kEnd = " Гомбрик:  Больше вопросов не имею. Спасибо.\n";
constexpr const char* kLearned = " Гомбрик:  Понятно... Запомнил...\n";

class LearningModeTest : public ProgramFolderTest {
 protected:
  // The same command switches the mode on and off, so the effect depends on the current mode.
  void toggle() { command(kCommandLearningMode); }

  // The whole conversation of the run so far, paged out or not, in UTF-8.
  std::string conversation() const { return utf8(state.logBuffer + state.displayText); }

  // The question line of the latest block, without its prefix.
  std::string lastQuestion() const {
    const std::string pane = paneUtf8();
    const std::string prefix = " Вопрос:  ";
    const std::size_t at = pane.rfind(prefix);
    if (at == std::string::npos) return "<none>";
    const std::size_t from = at + prefix.size();
    // Without a line end after the question the length becomes huge, and substr then stops at the
    // end of the pane.
    return pane.substr(from, pane.find('\n', from) - from);
  }
};

TEST_F(LearningModeTest, EmptyBaseEndsTheWalkAtOnce) {
  start();
  toggle();
  EXPECT_EQ(paneUtf8(), std::string(kOn) + kEnd);
  EXPECT_EQ(state.learningMode, 0);
  EXPECT_EQ(state.learningCursor, -1);
  EXPECT_EQ(platform.caption, cp("Гомбрик"));
  // The mode did come on once, although the walk ended within the same command and the caption is
  // already back.
  EXPECT_EQ(platform.count(cp("caption:Гомбрик (Режим обучения)")), 1);
  EXPECT_DOUBLE_EQ(state.turnWeight, 1.5);
  EXPECT_EQ(readFile("Log.txt"), "");
}

// A question group is asked at its first record, and later records with the same question are
// passed over when the walk reaches them. Six records thus give four questions, and the fourth
// skip ends the walk.
TEST_F(LearningModeTest, WalkAsksEachQuestionGroupOnceWithNumberedAnswers) {
  // Records 0, 3 and 5 share a question; 3 and 5 are only listed.
  writeFile("Baza.bzk", cp("!Хорошо.#Как дела?\r\n"
                           "!Десять.#Сколько времени?\r\n"
                           "!Гомбрик.#Как тебя зовут?\r\n"
                           "!Отлично.#Как дела?\r\n"
                           "!Зеленый.#Какого цвета трава?\r\n"
                           "!Так себе.#Как дела?"));
  start();
  toggle();
  EXPECT_EQ(platform.caption, cp("Гомбрик (Режим обучения)"));
  EXPECT_EQ(state.lastPhrase, cp("Как дела?"));
  for (int skip = 0; skip < 4; ++skip) say("");

  EXPECT_EQ(conversation(), std::string(kOn) +
                                "\n Вопрос:  Как дела?\n"
                                " Ответ №1:  Хорошо.\n"
                                " Ответ №2:  Отлично.\n"
                                " Ответ №3:  Так себе.\n" +
                                kSkip +
                                "\n Вопрос:  Сколько времени?\n"
                                " Ответ №1:  Десять.\n" +
                                kSkip +
                                "\n Вопрос:  Как тебя зовут?\n"
                                " Ответ №1:  Гомбрик.\n" +
                                kSkip +
                                "\n Вопрос:  Какого цвета трава?\n"
                                " Ответ №1:  Зеленый.\n" +
                                kSkip + kEnd);
  EXPECT_EQ(state.learningMode, 0);
  EXPECT_EQ(state.learningCursor, -1);
  EXPECT_EQ(platform.caption, cp("Гомбрик"));
  // 0.5 for the switch, 2.5 for the question with three answers, 3 times 1.5 for the others, 4
  // times 0.5 for the skips and 1.0 for the closing line make 10.5, still below the 12.0 at which
  // the pane is paged out.
  EXPECT_DOUBLE_EQ(state.turnWeight, 10.5);
  // Skipping teaches nothing.
  EXPECT_EQ(state.taughtSinceStart, 0);
  EXPECT_EQ(state.recordCount, 6);
}

// Typed replies get a capital letter and a full stop, while the question part is copied whole, so
// "Как дела?#как ты" stays one question with two variants.
TEST_F(LearningModeTest, RepliesAreTaughtAsAnswersToTheQuestionShown) {
  const std::string base = cp("!Хорошо.#Как дела?#как ты\r\n!Десять.#Сколько времени?\r\n!Да.#Ну");
  writeFile("Baza.bzk", base);
  start();
  toggle();
  say("нормально");
  // A leading "." stays: every reply in learning mode is an answer.
  say(".привет");
  // Inserted by the menu: taught exactly as inserted, not sentence-cased.
  command(kCommandInsertTime);
  command(kCommandSay);

  EXPECT_EQ(conversation(), std::string(kOn) +
                                "\n Вопрос:  Как дела?#как ты\n"
                                " Ответ №1:  Хорошо.\n"
                                " Человек:  Нормально.\n" +
                                kLearned +
                                "\n Вопрос:  Сколько времени?\n"
                                " Ответ №1:  Десять.\n"
                                " Человек:  .Привет.\n" +
                                kLearned +
                                "\n Вопрос:  Ну\n"
                                " Ответ №1:  Да.\n"
                                " Человек:  _TIME_\n" +
                                kLearned + kEnd);
  // New records go to the end of the file in the order they were taught; the old text before them
  // is unchanged.
  EXPECT_EQ(readFile("Baza.bzk"), base + cp("\r\n!Нормально.#Как дела?#как ты"
                                            "\r\n!.Привет.#Сколько времени?"
                                            "\r\n!_TIME_#Ну"));
  // The taught reply gets every variant of the question.
  EXPECT_EQ(state.variantCounts[3], 2);
  EXPECT_EQ(state.recordCount, 6);
  EXPECT_EQ(state.awaitingAnswer, 0);
  // Cleared with the turn, so that the next typed reply is not taken for an inserted command.
  EXPECT_EQ(state.commandInserted, 0);

  // The run taught something, so the base is reordered at shut-down.
  restart();
  // Each taught reply now stands ahead of the older record with the same question, for example
  // "Нормально." before "Хорошо.".
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Нормально.#Как дела?#как ты\r\n"
                                     "!.Привет.#Сколько времени?\r\n"
                                     "!Хорошо.#Как дела?#как ты\r\n"
                                     "!Десять.#Сколько времени?\r\n"
                                     "!_TIME_#Ну\r\n"
                                     "!Да.#Ну"));
}

// "Один#" and "Два" both have an empty question, with or without the "#", so they are listed
// together and one skip passes both.
TEST_F(LearningModeTest, RecordsWithoutQuestionPartFormOneGroup) {
  writeFile("Baza.bzk", cp("!Один#\r\n!Два\r\n!Три#Вопрос"));
  start();
  toggle();
  EXPECT_EQ(conversation(), std::string(kOn) +
                                "\n Вопрос:  \n"
                                " Ответ №1:  Один\n"
                                " Ответ №2:  Два\n");
  EXPECT_EQ(state.lastPhrase, "");
  say("");
  EXPECT_EQ(lastQuestion(), "Вопрос");
}

// Switching off leaves the cursor at 0, the record just asked, so switching on again goes on with
// record 1 and does not repeat the first question.
TEST_F(LearningModeTest, SwitchingOffAndOnAsksTheNextRecord) {
  writeFile("Baza.bzk", cp("!А#Первый\r\n!Б#Второй\r\n!В#Третий"));
  start();
  toggle();
  EXPECT_EQ(lastQuestion(), "Первый");
  const std::string pane = state.displayText;
  toggle();
  EXPECT_EQ(state.learningMode, 0);
  EXPECT_EQ(platform.caption, cp("Гомбрик"));
  // Switching off adds no line to the pane.
  EXPECT_EQ(state.displayText, pane);
  toggle();
  EXPECT_EQ(lastQuestion(), "Второй");
  EXPECT_EQ(state.learningCursor, 1);
}

// Anything below -1 counts as -1; adding one to -7 would give an index before the first record.
TEST_F(LearningModeTest, CursorBelowMinusOneStartsFromTheFirstRecord) {
  writeFile("Baza.bzk", cp("!А#Первый\r\n!Б#Второй"));
  start();
  state.learningCursor = -7;
  toggle();
  EXPECT_EQ(lastQuestion(), "Первый");
}

TEST_F(LearningModeTest, CursorSurvivesARestart) {
  writeFile("Baza.bzk", cp("!А#Первый\r\n!Б#Второй\r\n!В#Третий"));
  start();
  toggle();
  say("");
  EXPECT_EQ(lastQuestion(), "Второй");
  restart();
  // Record 1 was the last one asked, so the next run begins with record 2.
  EXPECT_EQ(readFile("par.ini"), "1");
  toggle();
  EXPECT_EQ(lastQuestion(), "Третий");
  say("");
  EXPECT_EQ(state.learningCursor, -1);
  stop();
  EXPECT_EQ(readFile("par.ini"), "-1");
}

// The file names the last record asked, so "0" leads to the second question and "2", the last of
// three records, leaves none. The largest int must end the walk too, without overflowing when the
// next index is worked out.
TEST_F(LearningModeTest, ParIniDecidesTheFirstQuestion) {
  struct Case {
    const char* parIni;         // nullptr: no file
    const char* firstQuestion;  // nullptr: the walk ends at once
  } cases[] = {
      {nullptr, "Первый"},
      {"-1", "Первый"},
      {"  \r\n", "Первый"},
      {"0", "Второй"},
      {"abc", "Второй"},  // not a number: 0
      {"-5", "Первый"},
      {"-99999999999", "Первый"},
      {"99999999999", "Первый"},
      {"1\r\n", "Третий"},
      {"2", nullptr},
      {"2147483647", nullptr},
  };
  for (const Case& c : cases) {
    // A null pointer cannot be made into a string, so the case without a file gets a name of its
    // own.
    SCOPED_TRACE(c.parIni ? c.parIni : "<missing>");
    // The previous case leaves a par.ini behind, which would hide the missing-file case.
    std::filesystem::remove(folder / "par.ini");
    if (c.parIni) writeFile("par.ini", c.parIni);
    writeFile("Baza.bzk", cp("!А#Первый\r\n!Б#Второй\r\n!В#Третий"));
    start();
    toggle();
    if (c.firstQuestion) {
      EXPECT_EQ(lastQuestion(), c.firstQuestion);
    } else {
      EXPECT_EQ(paneUtf8(), std::string(kOn) + kEnd);
      EXPECT_EQ(state.learningCursor, -1);
    }
  }
}

// Leading white space and one sign are accepted, and reading stops at the first character that is
// not a digit: "12abc" gives 12 and "0x10" gives 0. Blank text gives no value, text without a
// leading number gives 0, and anything below -1 or beyond int gives -1.
TEST(ParseLearningCursor, ReadsOneDecimalInteger) {
  struct Case {
    const char* text;
    std::optional<int> cursor;
  } cases[] = {
      {"", std::nullopt},
      {" \t\r\n\v\f", std::nullopt},
      {"-1", -1},
      {"0", 0},
      {"42", 42},
      {"  12\r\n", 12},
      {"007", 7},
      {"+3", 3},
      {"-0", 0},
      {"12abc", 12},
      {"1.5", 1},
      {"0x10", 0},
      {"abc", 0},
      {"-", 0},
      {"+", 0},
      {"- 1", 0},
      {"--1", 0},
      {"-2", -1},
      {"-2147483648", -1},
      {"2147483647", INT_MAX},
      {"2147483648", -1},
      {"000000000000000000002", 2},
      {"99999999999999999999999999", -1},
      {"-99999999999999999999999999", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseLearningCursor(c.text), c.cursor);
  }
}

// The same rules through the standard library's number reader.
std::optional<int> referenceParse(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  // from_chars accepts a minus but no plus, so the plus is taken off by hand.
  if (text[0] == '+') {
    text.remove_prefix(1);
    // Without this, "+-5" would lose its plus and be read as -5, although two signs in a row are
    // not a number.
    if (!text.empty() && text[0] == '-') return 0;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::invalid_argument) return 0;
  // Too large and too small both end here, so "2147483648" gives -1 just as a long negative number
  // does.
  if (error == std::errc::result_out_of_range) return -1;
  return value < -1 ? -1 : value;
}

TEST(ParseLearningCursor, AgreesWithTheLibraryReaderOnRandomTexts) {
  // The generator's output is fixed by the standard and used with plain remainders, so these 20000
  // texts are the same everywhere.
  std::mt19937 random(7);
  const std::string alphabet = " \t\r\n+-0123456789x";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Lengths run from 0 to 24, which covers the empty text as well as numbers too long for int.
    for (int k = static_cast<int>(random() % 25); k > 0; --k) {
      text += alphabet[random() % alphabet.size()];
    }
    SCOPED_TRACE(text);
    ASSERT_EQ(parseLearningCursor(text), referenceParse(text));
  }
}

TEST_F(LearningModeTest, ParIniHoldsTheCursorAloneAndSurvivesAFailedWrite) {
  start();
  stop();
  EXPECT_EQ(readFile("par.ini"), "-1");

  writeFile("Baza.bzk", cp("!А#Первый\r\n!Б#Второй"));
  start();
  toggle();
  // The cursor is now 0, but no byte can be written at shut-down, so the old "-1" has to remain
  // whole instead of an emptied file.
  faults.failWritesAfterBytes(0);
  stop();
  // Cleared before the next run, whose own shut-down must be able to store "0".
  faults.clearWriteFaults();
  EXPECT_EQ(readFile("par.ini"), "-1");
  start();
  toggle();
  stop();
  EXPECT_EQ(readFile("par.ini"), "0");
}

TEST_F(LearningModeTest, PaneIsPagedBetweenAnswerLines) {
  std::string base;
  // One question shared by all 25 records puts every answer into a single block, long enough to be
  // paged out in the middle.
  for (int i = 1; i <= 25; ++i) base += "\r\n!" + std::to_string(i) + "#q";
  writeFile("Baza.bzk", base);
  start();
  toggle();
  std::string block = "\n Вопрос:  q\n";
  for (int i = 1; i <= 25; ++i)
    block += " Ответ №" + std::to_string(i) + ":  " + std::to_string(i) + "\n";
  EXPECT_EQ(conversation(), kOn + block);
  // 0.5 for the switch, 1.5 for the question, 0.5 for each further answer:
  // the pane passes 12.0 just before the 23rd answer.
  EXPECT_EQ(utf8(state.displayText).rfind(" Ответ №23:", 0), 0u);
  // Answers 23, 24 and 25 are on the new page, 0.5 each; the count starts again when the pane is
  // paged out.
  EXPECT_DOUBLE_EQ(state.turnWeight, 1.5);
}

// Outside learning mode "привет" would get the answer of the one record here; in the mode it is
// itself a reply to be taught.
TEST_F(LearningModeTest, TurnsInLearningModeLeaveTheReplyEngineAlone) {
  writeFile("Baza.bzk", cp("!Ответ.#Привет"));
  start();
  // No record fits this phrase, so the bot is left waiting to be taught an answer when the mode is
  // switched on.
  say("абракадабра");
  ASSERT_EQ(state.awaitingAnswer, 1);
  toggle();
  // The pending request to be taught is dropped when the mode comes on.
  EXPECT_EQ(state.awaitingAnswer, 0);
  say("привет");
  // Taught as an answer to the question, not answered.
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Ответ.#Привет\r\n!Привет.#Привет"));
}

}  // namespace
}  // namespace zorvan
