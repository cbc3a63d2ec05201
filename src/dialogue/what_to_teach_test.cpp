// «Чему научить?» over a real program folder: the rows a conversation and
// its history leave, and what answering, accepting, rejecting and
// dismissing them write.
#include "edit/what_to_teach.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_folder_fixture.h"

namespace zorvan::edit {
namespace {

using testing::cp;
using testing::utf8;

// A row in UTF-8 for readable failures.
struct Row {
  std::string phrase;
  std::string when;
  std::string mark;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << "{" << row.phrase << " | " << row.when << " | " << row.mark << "}";
}

std::vector<Row> readable(const WhatToTeach& list) {
  std::vector<Row> rows;
  for (const TeachRow& row : list.rows()) {
    rows.push_back({utf8(phraseCell(row)), utf8(whenCell(row)), utf8(markCell(row))});
  }
  return rows;
}

class WhatToTeachTest : public testing::ProgramFolderTest {
 protected:
  // The bot did not understand phrase and the person declined to teach it.
  void declined(const char* phrase) {
    say(phrase);
    say("");
  }
  std::string base() const { return readFile("Baza.bzk"); }
  // The bot's line after phrase, in UTF-8, without the leading blank.
  std::string replyTo(const char* phrase) {
    say(phrase);
    return lastPaneLine();
  }
};

constexpr const char* kBase = "!Привет!#Привет";

TEST_F(WhatToTeachTest, RowsFromThisRunAndEveryEarlierRunGroupedNewestFirst) {
  writeFile("Baza.bzk", cp(kBase));
  start();
  declined("Сколько у тебя пальцев");
  declined("Какого цвета небо");
  say("Привет");
  restart();
  declined("Какого цвета небо");
  restart();
  declined("сколько  у тебя пальцев?");
  // Taught in the conversation: no row.
  say("Кто ты");
  say("Бот");
  // Still waiting for its answer: a row already.
  say("Любишь чай");
  const std::string history = readFile("Log_Istoriya.txt");

  WhatToTeach list(&state);
  EXPECT_EQ(readable(list), (std::vector<Row>{
                                {"Любишь чай.", "1 раз, в этот раз", ""},
                                {"Сколько  у тебя пальцев?", "2 раза, в этот раз", ""},
                                {"Какого цвета небо.", "2 раза, в прошлый раз", ""},
                            }));
  EXPECT_TRUE(list.historyWhole());
  EXPECT_EQ(readFile("Log_Istoriya.txt"), history);
}

TEST_F(WhatToTeachTest, CountsAndRunsAreSaidInRussian) {
  const struct {
    int n;
    const char* times;
    const char* runsAgo;
  } cases[] = {
      {0, "0 раз", "в этот раз"},          {1, "1 раз", "в прошлый раз"},
      {2, "2 раза", "2 запуска назад"},    {5, "5 раз", "5 запусков назад"},
      {11, "11 раз", "11 запусков назад"}, {21, "21 раз", "21 запуск назад"},
      {24, "24 раза", "24 запуска назад"}, {112, "112 раз", "112 запусков назад"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(utf8(timesText(c.n)), c.times);
    EXPECT_EQ(utf8(runsAgoText(c.n)), c.runsAgo);
  }
}

// Each way of answering writes exactly the record teaching would write, and
// the rows it answered leave the list for good.
TEST_F(WhatToTeachTest, AnsweringWritesTheRecordTeachingWouldAndTheRowsLeave) {
  const struct {
    const char* name;
    std::vector<std::size_t> rows;  // of: пальцев (0), небо (1), чай (2)
    const char* answer;
    const char* appended;  // after the base's bytes
    std::vector<const char*> left;
    const char* asked;  // then gets reply
    const char* reply;
  } cases[] = {
      {"one row",
       {1},
       "синего",
       "\r\n!Синего.#Какого цвета небо.",
       {"Любишь чай.", "Сколько у тебя пальцев."},
       "какого цвета небо",
       "Синего."},
      {"several rows become the variants of one record",
       {2, 0},
       "не знаю",
       "\r\n!Не знаю.#Любишь чай.#Сколько у тебя пальцев.",
       {"Какого цвета небо."},
       "сколько у тебя пальцев",
       "Не знаю."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("Baza.bzk", cp(kBase));
    std::filesystem::remove(folder / "Log_Istoriya.txt");
    start();
    declined("Сколько у тебя пальцев");
    declined("Какого цвета небо");
    restart();
    declined("Любишь чай");
    WhatToTeach list(&state);
    // Newest first: чай, небо, пальцев; the cases name them by their words.
    ASSERT_EQ(list.rows().size(), 3u);
    const std::vector<std::size_t> byName = {2, 1, 0};
    std::vector<std::size_t> rows;
    for (const std::size_t row : c.rows) rows.push_back(byName[row]);
    const TeachResult result = list.answer(rows, cp(c.answer));
    EXPECT_TRUE(result.done) << utf8(result.message);
    EXPECT_EQ(utf8(result.message), "Записано в базу: " + std::string(c.appended).substr(3));
    EXPECT_EQ(utf8(base()), std::string(kBase) + c.appended);
    std::vector<std::string> left;
    for (const TeachRow& row : list.rows()) left.push_back(utf8(row.phrase));
    EXPECT_EQ(left, std::vector<std::string>(c.left.begin(), c.left.end()));
    // Given in this run and the next.
    EXPECT_EQ(replyTo(c.asked), std::string(" Гомбрик:   ") + c.reply);
    restart();
    EXPECT_EQ(WhatToTeach(&state).rows().size(), c.left.size());
    EXPECT_EQ(replyTo(c.asked), std::string(" Гомбрик:   ") + c.reply);
    stop();
  }
}

// The phrase the bot is still waiting to be taught, answered in the view:
// the next phrase said is a phrase again, not a second answer to it.
TEST_F(WhatToTeachTest, ThePhraseTheConversationWaitsForIsTaughtOnce) {
  const struct {
    const char* name;
    const char* answered;  // the row answered in the view
    const char* then;      // said next in the conversation
    const char* reply;
    const char* base;  // after both
  } cases[] = {
      {"the phrase waited for", "Какого цвета небо.", "привет", " Гомбрик:   Привет!",
       "!Привет!#Привет\r\n!Синего.#Какого цвета небо."},
      {"another phrase", "Любишь чай.", "красного", " Гомбрик:  Понятно... Запомнил...",
       "!Привет!#Привет\r\n!Синего.#Любишь чай.\r\n!Красного.#Какого цвета небо."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("Baza.bzk", cp(kBase));
    std::filesystem::remove(folder / "Log_Istoriya.txt");
    start();
    declined("Любишь чай");
    say("Какого цвета небо");
    WhatToTeach list(&state);
    std::size_t row = 0;
    while (row < list.rows().size() && utf8(list.rows()[row].phrase) != c.answered) ++row;
    ASSERT_LT(row, list.rows().size());
    ASSERT_TRUE(list.answer({row}, cp("синего")).done);
    EXPECT_EQ(replyTo(c.then), c.reply);
    EXPECT_EQ(utf8(base()), c.base);
    stop();
  }
}

TEST_F(WhatToTeachTest, RefusedAnswersWriteNothing) {
  writeFile("Baza.bzk", cp(kBase));
  writeFile("Zapret.txt", cp("!дурак*\r\n"));
  start();
  declined("Какого цвета небо");
  WhatToTeach list(&state);
  const struct {
    const char* name;
    std::vector<std::size_t> rows;
    const char* answer;
    const char* message;
  } cases[] = {
      {"no answer", {0}, "", "Сначала напишите ответ."},
      {"no row", {}, "синего", "Не выбрано ни одной фразы."},
      {"a row past the end", {7}, "синего", "Не выбрано ни одной фразы."},
      {"# ends an answer", {0}, "синего # и голубого", nullptr},
      {"a forbidden word",
       {0},
       "Дураку ясно",
       "Слово «Дураку» я в ответах не говорю: оно в списке запретных слов (Zapret.txt). Напишите "
       "ответ без него."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TeachResult result = list.answer(c.rows, cp(c.answer));
    EXPECT_FALSE(result.done);
    if (c.message != nullptr) {
      EXPECT_EQ(utf8(result.message), c.message);
    }
    EXPECT_EQ(utf8(base()), kBase);
    EXPECT_EQ(list.rows().size(), 1u);
  }
  // A proposal made before its word was put in the list stays a proposal.
  writeFile("Predlozheniya.txt", cp("Сам дурак.#Кто ты.\r\n"));
  list.reload();
  ASSERT_EQ(list.rows()[0].kind, TeachRowKind::proposal);
  const TeachResult accepted = list.accept(0);
  EXPECT_FALSE(accepted.done);
  EXPECT_EQ(utf8(accepted.message),
            "Слово «дурак» я в ответах не говорю: оно в списке запретных слов (Zapret.txt). "
            "Напишите ответ без него.");
  EXPECT_EQ(utf8(base()), kBase);
  EXPECT_EQ(utf8(readFile("Predlozheniya.txt")), "Сам дурак.#Кто ты.\r\n");
}

TEST_F(WhatToTeachTest, DismissedRowsAreKeptAsideAndNotShownAgain) {
  writeFile("Baza.bzk", cp(kBase));
  start();
  declined("Сколько у тебя пальцев");
  declined("Какого цвета небо");
  declined("Любишь чай");
  {
    WhatToTeach list(&state);
    ASSERT_EQ(list.rows().size(), 3u);
    const TeachResult result = list.dismiss({0, 2});
    EXPECT_TRUE(result.done);
    EXPECT_EQ(utf8(result.message), "Убрано из списка: Любишь чай. / Сколько у тебя пальцев.");
    EXPECT_EQ(utf8(readFile("Ubrano.txt")), "любишь чай\r\nсколько у тебя пальцев\r\n");
    EXPECT_EQ(readable(list), (std::vector<Row>{{"Какого цвета небо.", "1 раз, в этот раз", ""}}));
  }
  restart();
  // Said again in other words' forms, a dismissed phrase stays aside.
  declined("любишь ЧАЙ!");
  WhatToTeach list(&state);
  EXPECT_EQ(readable(list), (std::vector<Row>{{"Какого цвета небо.", "1 раз, в прошлый раз", ""}}));
  EXPECT_EQ(utf8(base()), kBase);
}

// A phrase the base answers now stays a row with its mark; a phrase whose
// words a question of the base holds was taught and is no row. Marking
// leaves the conversation's latest reply as it was.
TEST_F(WhatToTeachTest, RowsTheBaseAnswersNowAreMarked) {
  writeFile("Baza.bzk", cp(kBase));
  start();
  declined("Любишь собак");
  declined("Какого цвета небо");
  say("Привет");
  stop();
  writeFile("Baza.bzk",
            cp(std::string(kBase) + "\r\n!Люблю.#Ты любишь\r\n!Синего.#Какого цвета небо"));
  start();
  say("Привет");
  const auto wordsBefore = state.inputWords;
  const int bestBefore = state.lastReplyBest;
  const ReplyKind kindBefore = state.lastReplyKind;
  WhatToTeach list(&state);
  EXPECT_EQ(readable(list),
            (std::vector<Row>{{"Любишь собак.", "1 раз, в прошлый раз", "уже отвечает: Люблю."}}));
  EXPECT_EQ(state.inputWords, wordsBefore);
  EXPECT_EQ(state.lastReplyBest, bestBefore);
  EXPECT_EQ(state.lastReplyKind, kindBefore);
  EXPECT_EQ(replyTo("Привет"), " Гомбрик:   Привет!");
}

TEST_F(WhatToTeachTest, ProposalsAreAcceptedAsProposedOrChangedAndRejected) {
  const std::string proposals =
      "Мурр.#Ты любишь кошек.\r\nСинего.#Какого цвета небо.#Небо какое.\r\nТри.#Раз два.\r\n";
  const struct {
    const char* name;
    int action;       // 0 accept, 1 accept changed, 2 reject, 3 dismiss
    std::size_t row;  // newest first: Три (0), Синего (1), Мурр (2)
    const char* appended;
    const char* proposalsLeft;
    const char* message;
  } cases[] = {
      {"accepted", 0, 2, "\r\n!Мурр.#Ты любишь кошек.",
       "Синего.#Какого цвета небо.#Небо какое.\r\nТри.#Раз два.\r\n",
       "Предложение принято и записано в базу: Мурр.#Ты любишь кошек."},
      {"accepted with its answer changed", 1, 1, "\r\n!Голубого.#Какого цвета небо.#Небо какое.",
       "Мурр.#Ты любишь кошек.\r\nТри.#Раз два.\r\n",
       "Предложение принято и записано в базу: Голубого.#Какого цвета небо.#Небо какое."},
      {"rejected", 2, 0, "", "Мурр.#Ты любишь кошек.\r\nСинего.#Какого цвета небо.#Небо какое.\r\n",
       "Предложение отклонено: Три.#Раз два."},
      {"dismissed", 3, 0, "",
       "Мурр.#Ты любишь кошек.\r\nСинего.#Какого цвета небо.#Небо какое.\r\n",
       "Убрано из списка: Раз два."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("Baza.bzk", cp(kBase));
    writeFile("Predlozheniya.txt", cp(proposals));
    start();
    WhatToTeach list(&state);
    ASSERT_EQ(readable(list),
              (std::vector<Row>{
                  {"Раз два. \xE2\x80\x94 Три.", "", "предложено"},
                  {"Какого цвета небо. / Небо какое. \xE2\x80\x94 Синего.", "", "предложено"},
                  {"Ты любишь кошек. \xE2\x80\x94 Мурр.", "", "предложено"},
              }));
    TeachResult result;
    switch (c.action) {
      case 0:
        result = list.accept(c.row);
        break;
      case 1:
        result = list.accept(c.row, cp("голубого"));
        break;
      case 2:
        result = list.reject(c.row);
        break;
      default:
        result = list.dismiss({c.row});
        break;
    }
    EXPECT_TRUE(result.done);
    EXPECT_EQ(utf8(result.message), c.message);
    EXPECT_EQ(utf8(base()), std::string(kBase) + c.appended);
    EXPECT_EQ(utf8(readFile("Predlozheniya.txt")), c.proposalsLeft);
    EXPECT_EQ(list.rows().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder / "Ubrano.txt"));
    stop();
  }
}

TEST_F(WhatToTeachTest, TheEditorsNewRecordHoldsTheRowsPhrases) {
  writeFile("Baza.bzk", cp(kBase));
  writeFile("Predlozheniya.txt", cp("Мурр.#Ты любишь кошек.#Кошек любишь\r\n"));
  start();
  declined("Какого цвета небо");
  WhatToTeach list(&state);
  ASSERT_EQ(list.rows().size(), 2u);
  EXPECT_EQ(utf8(list.editorQuestions({1})), "Какого цвета небо.");
  EXPECT_EQ(utf8(list.editorAnswer({1})), "");
  EXPECT_EQ(utf8(list.editorQuestions({1, 0})),
            "Какого цвета небо.\nТы любишь кошек.\nКошек любишь");
  EXPECT_EQ(utf8(list.editorAnswer({1, 0})), "Мурр.");
}

// Only the history's newest bytes are read when it is larger than the
// bound: the rows are the newest ones, and the list says it is not whole.
TEST_F(WhatToTeachTest, AHistoryLargerThanTheBoundGivesItsNewestRows) {
  writeFile("Baza.bzk", cp(kBase));
  std::string history;
  const std::string separator(57, '=');
  for (int run = 0; run < 200; ++run) {
    history += separator + "\r\n" + cp("Человек:  Старая фраза номер ") + std::to_string(run) +
               "\r\n" + cp("Гомбрик:  Не понял... Научи меня.") + "\r\n";
  }
  history += separator + "\r\n" + cp("Человек:  Новая фраза\r\nГомбрик:  Не понял...\r\n");
  writeFile("Log_Istoriya.txt", history);
  start();
  WhatToTeach whole(&state);
  EXPECT_TRUE(whole.historyWhole());
  EXPECT_EQ(whole.rows().size(), 201u);
  WhatToTeach bounded(&state, WhatToTeach::kMaxRows, 300);
  EXPECT_FALSE(bounded.historyWhole());
  ASSERT_GE(bounded.rows().size(), 2u);
  EXPECT_LT(bounded.rows().size(), 10u);
  EXPECT_EQ(utf8(bounded.rows()[0].phrase), "Новая фраза");
  EXPECT_EQ(utf8(bounded.rows()[1].phrase), "Старая фраза номер 199");
  EXPECT_EQ(bounded.rows()[1].lastRun, 2);
}

}  // namespace
}  // namespace zorvan::edit
