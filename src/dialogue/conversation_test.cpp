// Whole conversations through CZorvanDlg against the fake platform, checked
// on the pane, the status line, the calls to the platform and the files.
#include <gtest/gtest.h>

#include "dialogue/menu.h"
#include "log/log_files.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

class ConversationTest : public testing::ProgramFolderTest {};

TEST_F(ConversationTest, SilenceDeclinesATeachingRequest) {
  start();
  say("абв");
  ASSERT_EQ(state.awaitingAnswer, 1);
  // Leaves out the calls of the start and the first turn, so the list below is that of the silent
  // turn.
  platform.calls.clear();
  say("");
  EXPECT_EQ(state.awaitingAnswer, 0);
  EXPECT_TRUE(paneUtf8().ends_with(" Человек:  Молчу...\n Гомбрик:  И я помолчу тоже...\n"));
  EXPECT_EQ(utf8(platform.statusLine), " И я помолчу тоже...");
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"read", "refresh", "focus"}));
  // readFile gives "<missing>" for a file that does not exist, so neither the start nor the
  // refusal has created a base.
  EXPECT_EQ(readFile("Baza.bzk"), "<missing>") << "nothing was taught";
  // A lone full stop is silence too.
  say(".");
  EXPECT_TRUE(paneUtf8().ends_with(" Человек:  Молчу...\n Гомбрик:  И я помолчу тоже...\n"));
  // Silent turns weigh 1 like the others: three phrases make 3.
  EXPECT_EQ(state.turnWeight, 3.0);
}

TEST_F(ConversationTest, TeachingAfterNoMatchAppendsAndAnswersAtOnce) {
  start();
  say("как тебя зовут");
  say("гомбрик");
  EXPECT_EQ(paneUtf8(),
            " Человек:  Как тебя зовут.\n"
            " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь "
            "пустую строку.\n"
            " Человек:  Гомбрик.\n"
            " Гомбрик:  Понятно... Запомнил...\n");
  // The appended record brings its line break in front, so a base that did not exist begins with
  // an empty line. Both parts are stored as the turn shaped them, with a capital letter and a full
  // stop.
  EXPECT_EQ(readFile("Baza.bzk"), cp("\r\n!Гомбрик.#Как тебя зовут."));
  EXPECT_EQ(state.taughtSinceStart, 1);
  EXPECT_EQ(state.baseReordered, 0);
  EXPECT_EQ(state.awaitingAnswer, 0);
  // lastPhrase is still the question and not the answer just taught, so another answer can be
  // taught to the same question.
  EXPECT_EQ(state.lastPhrase, cp("Как тебя зовут."));
  // The question mark differs from the stored full stop, and the record is found all the same.
  say("как тебя зовут?");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Гомбрик.");
  say("давай еще");
  say("давай");
  EXPECT_EQ(readFile("Baza.bzk"), cp("\r\n!Гомбрик.#Как тебя зовут.\r\n!Давай.#Давай еще."));
}

TEST_F(ConversationTest, LeadingFullStopOrUnderscoreTeaches) {
  writeFile("Baza.bzk", cp("!Привет!#Привет."));
  start();
  // This phrase has an answer, so no request is pending; the turns below teach because of their
  // first character alone.
  say("привет");
  say(".привет");  // taught with its full stop removed, after sentence-casing
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Привет!#Привет.\r\n!Привет.#Привет."));
  EXPECT_EQ(state.lastPhrase, cp("Привет."));
  // One full stop is taken off as the sign to teach and the other remains as the answer.
  say("..");  // ".." teaches "." as the answer
  EXPECT_TRUE(readFile("Baza.bzk").ends_with(cp("\r\n!.#Привет.")));
  say("_TIME_");  // typed by hand: sentence-cased, so taught with a full stop
  EXPECT_TRUE(readFile("Baza.bzk").ends_with(cp("\r\n!_TIME_.#Привет.")));
  // Teaching turns count towards the pane's weight as well: four phrases, weight 4.
  EXPECT_EQ(state.turnWeight, 4.0);
}

TEST_F(ConversationTest, InsertedDirectiveIsTaughtExactly) {
  start();
  say("который час");
  // The command sets commandInserted, and this flag keeps the full stop away from the directive.
  // Without it the record would hold "_TIME_.", which is the result for a directive typed by hand.
  command(kCommandInsertTime);
  EXPECT_EQ(platform.inputBox, "_TIME_");
  EXPECT_EQ(state.commandInserted, 1);
  say("_TIME_");  // sent as inserted
  EXPECT_EQ(readFile("Baza.bzk"), cp("\r\n!_TIME_#Который час."));
  // The flag serves one turn. Left set, it would keep the next typed phrase from being shaped.
  EXPECT_EQ(state.commandInserted, 0);
  say("который час?");
  // A leading blank, 24 characters and the line feed make 26. The length is compared because this
  // test sets neither the clock nor the time zone.
  EXPECT_EQ(utf8(platform.statusLine).size(), 26u) << "the time and its line feed";

  command(kCommandInsertExit);
  command(kCommandInsertFolder);  // a second insertion replaces the first
  EXPECT_EQ(platform.inputBox, "_PYT_");
  platform.chosenFile = cp("/home/ann/игра");
  command(kCommandInsertLaunch);
  EXPECT_EQ(utf8(platform.inputBox), "_ZAPYSK_/home/ann/игра");
  // With no chosen file the fake platform reports a cancelled choice, which puts the hint into the
  // box, unless refuseChoice is set.
  platform.chosenFile.reset();
  platform.inputBox = "typed";
  // The box and the state's copy get the same text, so that a change to either would show after
  // the refusal.
  state.inputText = "typed";
  platform.refuseChoice = true;  // a refused path leaves the box and the flag alone
  state.commandInserted = 0;
  command(kCommandInsertLaunch);
  EXPECT_EQ(platform.inputBox, "typed");
  EXPECT_EQ(state.commandInserted, 0);
  platform.refuseChoice = false;
  command(kCommandInsertLaunch);
  EXPECT_EQ(utf8(platform.inputBox), "_ZAPYSK_адрес запускаемой программы или файла...");
  say(utf8(platform.inputBox));  // the edited-or-not inserted text is taught unchanged
  // The question is the last one asked, stored with its own question mark and without an added
  // full stop.
  EXPECT_TRUE(utf8(readFile("Baza.bzk"))
                  .ends_with("!_ZAPYSK_адрес запускаемой программы или файла...#Который час?"));
}

TEST_F(ConversationTest, LastPhraseComesBackAndDropsTheTeachingRequest) {
  start();
  // Before the first turn lastPhrase is empty, so the box is filled with nothing.
  command(kCommandLastPhrase);
  EXPECT_EQ(platform.inputBox, "");
  say("абв где");
  ASSERT_EQ(state.awaitingAnswer, 1);
  command(kCommandLastPhrase);
  // The phrase comes back as the turn shaped it, not as it was typed.
  EXPECT_EQ(utf8(platform.inputBox), "Абв где.");
  EXPECT_EQ(state.awaitingAnswer, 0);
  // The phrase is not marked as inserted, so sending it again is an ordinary turn.
  EXPECT_EQ(state.commandInserted, 0);
  EXPECT_EQ(platform.calls.back(), "focus");
}

TEST_F(ConversationTest, FourteenthTurnPagesThePaneIntoTheLog) {
  writeFile("Baza.bzk", cp("!Да.#да"));
  start();
  for (int turn = 1; turn <= 13; ++turn) say("да");
  EXPECT_EQ(state.turnWeight, 13.0);
  // The log file already exists while the talk goes on, empty until the pane is paged or the
  // program stops.
  EXPECT_EQ(readFile("Log.txt"), "") << "nothing paged out yet";
  const std::string thirteenTurns = state.displayText;
  say("да");
  // The fourteenth turn finds the pane at weight 13. It moves the old text to the log buffer and
  // Log.txt and begins the pane anew with itself, so the weight is 1 again.
  EXPECT_EQ(state.logBuffer, thirteenTurns);
  EXPECT_EQ(paneUtf8(), " Человек:  Да.\n Гомбрик:   Да.\n");
  EXPECT_EQ(state.turnWeight, 1.0);
  std::string expectedLog;
  // The file has CR LF where the pane has a bare line feed.
  for (int turn = 1; turn <= 13; ++turn) expectedLog += cp(" Человек:  Да.\r\n Гомбрик:   Да.\r\n");
  EXPECT_EQ(readFile("Log.txt"), expectedLog);
}

TEST_F(ConversationTest, StartAndStopWithoutATurn) {
  writeFile("Baza.bzk", cp("\r\n!a#b"));
  // The position lies beyond a base of one record. It must still be 7 at the end, because learning
  // mode was not used and nothing may correct or rewrite it.
  writeFile("par.ini", "7");
  start();
  EXPECT_EQ(state.displayText, "");
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"focus"}));
  stop();
  EXPECT_EQ(readFile("Log.txt"), "");
  EXPECT_EQ(readFile("Log_Istoriya.txt"), std::string(kHistorySeparator) + "\r\n");
  // The leading line break is the evidence: a rewritten base starts directly with its first
  // record.
  EXPECT_EQ(readFile("Baza.bzk"), cp("\r\n!a#b")) << "not rewritten without teaching";
  EXPECT_EQ(readFile("par.ini"), "7");
}

TEST_F(ConversationTest, ShutDownWritesLogAndHistoryByteForByte) {
  writeFile("Baza.bzk", cp("!Привет!#привет"));
  start();
  say("привет");
  say("");
  stop();
  const std::string log =
      cp(" Человек:  Привет.\r\n Гомбрик:   Привет!\r\n"
         " Человек:  Молчу...\r\n Гомбрик:  И я помолчу тоже...\r\n");
  EXPECT_EQ(readFile("Log.txt"), log);
  // The history drops the leading blank that each line has in Log.txt, and its block opens with
  // the separator.
  const std::string block = std::string(kHistorySeparator) + "\r\n" +
                            cp("Человек:  Привет.\r\nГомбрик:   Привет!\r\n"
                               "Человек:  Молчу...\r\nГомбрик:  И я помолчу тоже...\r\n");
  EXPECT_EQ(readFile("Log_Istoriya.txt"), block);

  start();
  say("привет");
  stop();
  EXPECT_EQ(readFile("Log.txt"), cp(" Человек:  Привет.\r\n Гомбрик:   Привет!\r\n"));
  // The second run begins Log.txt afresh but adds its block to the end of the history.
  EXPECT_EQ(readFile("Log_Istoriya.txt"), block + std::string(kHistorySeparator) + "\r\n" +
                                              cp("Человек:  Привет.\r\nГомбрик:   Привет!\r\n"));
}

TEST_F(ConversationTest, HistoryKeepsEveryLineWholeWhenTheLogDoesNotAlternate) {
  start();
  // The buffer is filled directly, with an empty line, three speakers in a row that do not take
  // turns, and a line of 500 bytes. In the history the empty line and the leading blanks are gone,
  // and the long line is neither cut nor split.
  state.logBuffer =
      cp(" Гомбрик:  Включен режим обучения.\n\n Вопрос:  Привет.\n Ответ №1:  Здравствуй.\n") +
      " " + std::string(500, 'x') + "\n";
  stop();
  EXPECT_EQ(readFile("Log_Istoriya.txt"), std::string(kHistorySeparator) + "\r\n" +
                                              cp("Гомбрик:  Включен режим обучения.\r\nВопрос:  "
                                                 "Привет.\r\nОтвет №1:  Здравствуй.\r\n") +
                                              std::string(500, 'x') + "\r\n");
}

TEST_F(ConversationTest, TaughtAnswerSurvivesARestart) {
  start();
  say("что такое зорван");
  say("это я");
  restart();
  // The capital letter and the question mark differ from what was taught, and the record read back
  // from the file still matches.
  say("Что такое Зорван?");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Это я.");
  // Teaching makes the shut-down rewrite the base, so the line break that the append put in front
  // is gone.
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Это я.#Что такое зорван."));
}

TEST_F(ConversationTest, FullMemorySaysSoInsteadOfPretending) {
  std::string file;
  // As many records as the tables hold, so there is no free place for the next one.
  for (int i = 0; i < kMaxRecords; ++i) file += "!a#b" + std::to_string(i) + "\r\n";
  writeFile("Baza.bzk", file);
  start();
  say("неизвестное");
  say("ответ");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:  Моя память заполнена, больше ничего запомнить не могу...");
  EXPECT_EQ(state.recordCount, kMaxRecords);
  // The request is dropped although nothing was stored; otherwise the next phrase would be taken
  // as an answer again.
  EXPECT_EQ(state.awaitingAnswer, 0);
  EXPECT_EQ(state.taughtSinceStart, 0);
  // The file must not gain a record that memory does not have.
  EXPECT_EQ(readFile("Baza.bzk"), file);
}

TEST_F(ConversationTest, OverlongInputIsCutAt2999Bytes) {
  start();
  say(std::string(5000, 'a'));
  say(std::string(4000, 'b'));  // taught as the answer to the cut phrase
  const std::string base = readFile("Baza.bzk");
  // The cut comes before the full stop is added, so a stored part can reach 3000 bytes.
  EXPECT_EQ(base, "\r\n!" + std::string(2999, 'b') + ".#" + std::string(2999, 'a') + ".");
  restart();
  EXPECT_EQ(state.recordCount, 1);
  // Reading back must allow for the added full stop, or a restart would lose the last byte.
  EXPECT_EQ(state.answers[0], std::string(2999, 'b') + ".");
}

TEST_F(ConversationTest, OverlongInputStaysCutWhenThePaneIsPaged) {
  writeFile("Baza.bzk", cp("!Да.#да"));
  start();
  // Thirteen turns fill the pane, so the long phrase falls on the turn that pages it.
  for (int turn = 1; turn <= 13; ++turn) say("да");
  say(std::string(5000, 'c'));  // the pane is paged in this turn, reading the box again
  EXPECT_EQ(state.lastPhrase, std::string(2999, 'c') + ".");
}

TEST_F(ConversationTest, AnAppendThatFailsIsNotReportedAsSavedAndIsForgottenFromMemoryOnly) {
  writeFile("Baza.bzk", cp("!Старое.#старое"));
  start();
  say("новое");
  // Not a single byte can be written from here until the faults are cleared, so the append fails
  // as a whole and the file keeps its one record.
  faults.failWritesAfterBytes(0);  // the disk is full
  say("ответ");
  faults.clearWriteFaults();
  EXPECT_EQ(lastPaneLine(),
            " Гомбрик:  Понятно... Запомнил, но только до выхода: записать в базу не получилось.");
  say("новое");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Ответ.") << "taught for this run all the same";
  // The file's last record is an older one, not this one: it stays.
  command(kCommandForget);
  // Removing the file's last record without checking would have deleted the old one here.
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Старое.#старое"));
  EXPECT_EQ(lastPaneLine(), " Гомбрик:  Уже забыл...");
  say("новое");
  EXPECT_EQ(state.awaitingAnswer, 1) << "the answer has left memory";
  // Declines the request, so that the next phrase is asked as a question.
  say("");
  // The older record must have stayed in memory as well as in the file.
  say("старое");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Старое.");
}

TEST_F(ConversationTest, ForgettingLeavesWhatAnotherCopyAppendedSince) {
  writeFile("Baza.bzk", cp("!Старое.#старое"));
  start();
  say("мое");
  say("мой ответ");
  // Another copy of the program, on the same folder, teaches after us.
  writeFile("Baza.bzk", readFile("Baza.bzk") + cp("\r\n!Чужой ответ.#Чужое."));
  // The file now holds the old record, ours and the foreign one, in that order, so ours is no
  // longer last and has to be found by its content.
  command(kCommandForget);
  EXPECT_EQ(lastPaneLine(), " Гомбрик:  Уже забыл...");
  // Our record is gone from the middle and the other two remain, the foreign one now ahead of the
  // old one.
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Чужой ответ.#Чужое.\r\n!Старое.#старое"));
}

TEST_F(ConversationTest, ALineFeedInAPhraseStaysInsideOneRecord) {
  start();
  say("вопрос");
  platform.inputBox = cp("две\nстроки");
  command(kCommandSay);
  // A raw line feed would end the record's line in the file and split the answer in two, so a
  // blank takes its place, in memory too.
  EXPECT_EQ(readFile("Baza.bzk"), cp("\r\n!Две строки.#Вопрос."));
  EXPECT_EQ(state.answers[0], cp("Две строки."));
}

TEST_F(ConversationTest, OkNeverClosesAndUnknownCommandsDoNothing) {
  start();
  dialog->onOK();
  command(kCommandEmptyItem);
  command(12345);
  EXPECT_FALSE(platform.dialogEnded);
  // The single call is the focus set at start, so neither OK nor the two commands reached the
  // platform.
  EXPECT_TRUE(platform.calls.size() == 1);
  dialog->onCancel();
  EXPECT_TRUE(platform.dialogEnded);
  dialog->onDestroy();
  // A second shut-down would add another separator to the history.
  dialog->onDestroy();
  EXPECT_EQ(readFile("Log_Istoriya.txt"), std::string(kHistorySeparator) + "\r\n")
      << "shut-down runs once";
}

}  // namespace
}  // namespace zorvan
