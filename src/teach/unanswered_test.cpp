/*
 * Checks how the lines of a conversation become rows of phrases the bot did not understand and was
 * not taught. The first tests give lines straight to UnansweredCollector; the last writes a
 * history file and lets HistoryScan feed the collector from its end. Lines are written here in the
 * order they were said, so the collect helper turns them round before giving them. Rows come back
 * through readable, so that expectations and failure messages are in UTF-8.
 */
#include "teach/unanswered.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "testing/folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

// The leading blank makes a line as the pane holds it; substr(1) on the result gives the history's
// form. The speaker's prefix has to be the one addLine looks for, or the line counts as nobody's
// and only resets the collector.
std::string person(const char* text) { return " " + cp("Человек:  ") + cp(text); }
std::string bot(const char* text) { return " " + cp("Гомбрик:  ") + cp(text); }
// Only the opening «Не понял...» matters to the collector, which compares the start of the line.
// The confirmation of teaching is compared whole, so the texts in the cases below must give it
// exactly.
const char* const kNotUnderstood =
    "Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку.";

// Rows in UTF-8 for readable failures: phrase, key, times, run.
struct Row {
  std::string phrase;
  std::string key;
  int times;
  int lastRun;
  // Lets EXPECT_EQ compare whole vectors, so the order of the rows is checked too.
  bool operator==(const Row&) const = default;
};

std::vector<Row> readable(const std::vector<UnansweredRow>& rows) {
  std::vector<Row> out;
  for (const UnansweredRow& r : rows)
    out.push_back({utf8(r.phrase), utf8(r.key), r.times, r.lastRun});
  return out;
}

// Lines in the order they were said; the collector is given them newest first.
std::vector<Row> collect(const std::vector<std::string>& lines, std::size_t maxRows = 100) {
  UnansweredCollector collector(maxRows);
  // For a taught phrase the reversed order gives «Запомнил...» (taughtAfter_), the answer
  // (answerAfter_), then «Не понял...», which is therefore not marked, and the phrase takes no
  // row.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) collector.addLine(*line);
  return readable(collector.rows());
}

TEST(UnansweredTest, PhrasesNotUnderstoodAndNotTaughtAreRows) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    // Newest first; the run is 0 throughout, as nothing here calls olderRun.
    std::vector<Row> rows;
  } cases[] = {
      {"declined with an empty line",
       {person("Сколько у тебя пальцев?"), bot(kNotUnderstood), person(""), bot("Ладно.")},
       {{"Сколько у тебя пальцев?", "сколько у тебя пальцев", 1, 0}}},
      {"taught",
       {person("Какого цвета небо"), bot(kNotUnderstood), person("Синего."),
        bot("Понятно... Запомнил...")},
       {}},
      {"kept only until the program closed is not taught",
       {person("Какого цвета небо"), bot(kNotUnderstood), person("Синего."),
        bot("Понятно... Запомнил, но только до выхода: записать в базу не получилось.")},
       {{"Какого цвета небо", "какого цвета небо", 1, 0}}},
      {"the last line of the conversation",
       {person("Привет"), bot("Привет!"), person("Ты любишь чай"), bot(kNotUnderstood)},
       {{"Ты любишь чай", "ты любишь чай", 1, 0}}},
      {"answered phrases are not rows",
       {person("Привет"), bot("Привет!"), person("Как дела"), bot("Хорошо.")},
       {}},
      {"the same words in other forms of writing are one row, the newest as typed",
       {person("сколько  тебе лет"), bot(kNotUnderstood), person(""), bot("Ладно."),
        person("Сколько тебе лет?"), bot(kNotUnderstood), person(""), bot("Ладно.")},
       {{"Сколько тебе лет?", "сколько тебе лет", 2, 0}}},
      {"newest first",
       {person("Первый вопрос"), bot(kNotUnderstood), person(""), bot("Ладно."),
        person("Второй вопрос"), bot(kNotUnderstood), person(""), bot("Ладно.")},
       {{"Второй вопрос", "второй вопрос", 1, 0}, {"Первый вопрос", "первый вопрос", 1, 0}}},
      {"a phrase of no words is no row",
       {person("?!"), bot(kNotUnderstood), person(""), bot("Ладно.")},
       {}},
      {"as the pane holds them: «Не понял...» after a blank of its own",
       {person("Где ты живёшь"), bot((" " + std::string(kNotUnderstood)).c_str()), person(""),
        bot("Ладно.")},
       {{"Где ты живёшь", "где ты живёшь", 1, 0}}},
      {"as the history holds them: without the leading blank",
       {person("Где ты живёшь").substr(1), bot(kNotUnderstood).substr(1), person("Дома").substr(1),
        bot("Понятно... Запомнил...").substr(1), person("Кто ты").substr(1),
        bot(kNotUnderstood).substr(1)},
       {{"Кто ты", "кто ты", 1, 0}}},
      {"a learning question between breaks the chain",
       {person("Что такое ветер"), bot(kNotUnderstood), "", " " + cp("Вопрос:  Привет"),
        person("Здравствуй"), bot("Понятно... Запомнил...")},
       {{"Что такое ветер", "что такое ветер", 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(collect(c.lines), c.rows);
  }
}

// Read backwards with room for one row: "новый" takes it, "Новый" has the same key and raises
// times to 2, and "Другой" and "Старый" find no room and are dropped.
TEST(UnansweredTest, RowsStopAtTheLimitButKeepCounting) {
  const std::vector<std::string> lines = {
      person("Старый"), bot(kNotUnderstood), person(""), bot("Ладно."),
      person("Другой"), bot(kNotUnderstood), person(""), bot("Ладно."),
      person("Новый"),  bot(kNotUnderstood), person(""), bot("Ладно."),
      person("новый"),  bot(kNotUnderstood), person(""), bot("Ладно."),
  };
  EXPECT_EQ(collect(lines, 1), (std::vector<Row>{{"новый", "новый", 2, 0}}));
}

class HistoryScanTest : public testing::FolderTest {};

// A history of three runs, CR LF, read in pieces of every size: the same
// rows as reading it whole, and each row's newest run.
TEST_F(HistoryScanTest, PiecesOfAnySizeGiveTheSameRows) {
  // Must equal the separator HistoryScan compares with; otherwise olderRun is not called and the
  // run numbers expected below stay 0.
  const std::string separator = std::string(57, '=');
  // Oldest first. Read from the end, the tea question is run 0, the empty block run 1 and the
  // block before it run 2. The first block, run 3, only raises the count of "сколько тебе лет" to
  // 2; lastRun stays 2.
  const std::vector<std::vector<std::string>> runs = {
      {person("Сколько тебе лет"), bot(kNotUnderstood), person(""), bot("Ладно.")},
      {person("Какого цвета небо"), bot(kNotUnderstood), person("Синего."),
       bot("Понятно... Запомнил..."), person("сколько тебе лет?"), bot(kNotUnderstood)},
      {},
      {person("Любишь ли ты чай"), bot(kNotUnderstood), person(""), bot("Ладно.")},
  };
  std::string bytes;
  for (const auto& run : runs) {
    // The separator goes before its run's lines, since the scan takes what precedes it as older.
    bytes += separator + "\r\n";
    for (const std::string& line : run) bytes += line + "\r\n";
  }
  writeFile("Log_Istoriya.txt", bytes);
  const std::vector<Row> expected = {
      {"Любишь ли ты чай", "любишь ли ты чай", 1, 0},
      {"сколько тебе лет?", "сколько тебе лет", 2, 2},
  };
  // With 1 byte at a time, lines and even CR LF pairs are split between pieces and have to be
  // joined through the carried text; 65536 takes the whole file in one read.
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}, std::size_t{65536}}) {
    SCOPED_TRACE(piece);
    // Binary mode keeps CR LF as written, so offsets counted from bytes.size() fit the file.
    std::FILE* file = std::fopen((folder / "Log_Istoriya.txt").string().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    UnansweredCollector collector;
    HistoryScan scan(file, bytes.size());
    // The body is empty because readMore gives the lines to the collector itself, the oldest one
    // just before it returns false.
    while (scan.readMore(piece, &collector)) {
    }
    std::fclose(file);
    // A failed read leaves the scan done as well, so it is the comparison of rows that shows the
    // file was read to its start.
    EXPECT_TRUE(scan.done());
    EXPECT_EQ(readable(collector.rows()), expected);
  }
}

}  // namespace
}  // namespace zorvan
