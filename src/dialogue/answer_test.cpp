/*
 * Tests how an answer is picked and carried out: the draw among records with one question text,
 * the request to be taught, and the directives for time, folder, launch and exit. Most tests write
 * a base, start the program on the fake platform, say a phrase and then read the pane, the status
 * line, the state and the recorded platform calls. The draw and the launch are also called
 * directly, without a base. Tests that compare a time set TZ to UTC first, since the answer is in
 * local time.
 */
#include "reply/answer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "reply/random_pick.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

TEST(RandomPick, EveryDrawReducesIntoTheCandidates) {
  for (int n : {1, 2, 3, 7, 100, 101, 9999, 10000}) {
    SCOPED_TRACE(n);
    // The draws lie on both sides of n and of n + 100, where the reduction changes its path. For n
    // = 3 they include 103, which loses 3 * 34, and 104, which loses 103; both give 1. 32767 is
    // the largest draw the seeds below may produce.
    for (int r : {0, 1, n, n + 1, n + 100, n + 101, 32767}) {
      const int k = reduceDraw(r, n);
      EXPECT_GE(k, 1);
      EXPECT_LE(k, n);
    }
  }
  EXPECT_EQ(reduceDraw(0, 3), 1);  // 0 counts as 103: 103 - 3 * 34 = 1
  EXPECT_EQ(reduceDraw(5, 3), 2);
  EXPECT_EQ(reduceDraw(104, 3), 1);  // 104 - 103 = 1
  EXPECT_EQ(reduceDraw(3, 3), 3);
  for (unsigned seed : {0u, 1u, 1700000000u, 4294967295u}) {
    const int r = firstDrawAfterSeed(seed);
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 32767);
  }
}

class AnswerTest : public testing::ProgramFolderTest {
 protected:
  // The base has to be in the folder before start(), which reads it into memory.
  void load(const std::string& baseUtf8) {
    writeFile("Baza.bzk", cp(baseUtf8));
    start();
  }
};

TEST_F(AnswerTest, PicksAmongRecordsWithTheSameQuestionText) {
  load("!Один#Как дела?\r\n!Два#Как дела?\r\n!Три#как дела?\r\n!Четыре#Как дела?");
  std::set<std::string> said;
  // The pick follows the clock's second, so the clock must move for it to change. 200 different
  // seconds give the three candidates ample chance to be drawn.
  for (int second = 0; second < 200; ++second) {
    platform.clock = 1700000000 + second;
    say("как дела?");
    said.insert(lastPaneLine());
  }
  // "как дела?" (small letter) differs by a byte: never in the same pick.
  EXPECT_EQ(said,
            (std::set<std::string>{" Гомбрик:   Один", " Гомбрик:   Два", " Гомбрик:   Четыре"}));
  // Record numbers count from 0 and come from the last turn; 2 is the record with the small
  // letter.
  EXPECT_EQ(state.candidates, (std::vector<int>{0, 1, 3}));
}

TEST_F(AnswerTest, SameSecondSamePick) {
  load("!Один#Привет\r\n!Два#Привет\r\n!Три#Привет");
  say("привет");
  const std::string first = lastPaneLine();
  // The clock is not moved between the turns, so the same draw comes out and the first pick must
  // repeat.
  for (int i = 0; i < 5; ++i) {
    say("привет");
    EXPECT_EQ(lastPaneLine(), first);
  }
}

TEST_F(AnswerTest, NoMatchAsksToBeTaught) {
  load("!Привет#привет");
  say("абракадабра");
  EXPECT_EQ(paneUtf8(),
            " Человек:  Абракадабра.\n"
            " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь "
            "пустую строку.\n");
  EXPECT_EQ(utf8(platform.statusLine),
            " Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку.");
  // The text has reached the status line by now, and the state's own copy is empty again.
  EXPECT_EQ(state.statusText, "");
  EXPECT_EQ(state.awaitingAnswer, 1);
}

TEST_F(AnswerTest, Directives) {
#ifdef _WIN32
  _putenv_s("TZ", "UTC");
  _tzset();
#else
  setenv("TZ", "UTC", 1);
  tzset();
#endif
  // "_time_" in small letters still gives the time, while "_zapysk_x" in small letters is plain
  // text.
  load(
      "!_time_#время\r\n!_PYT_#где\r\n!_zapysk_x#тест\r\n!_ZAPYSK_C:\\Games\\go.exe#игра\r\n"
      "!_ZAPYSK_notes.txt#заметки\r\n!_ZAPYSK_#пусто\r\n!Обычный#обычный");
  platform.clock = 1623247387;
  say("время");
  // The time brings its own line feed and no second one follows. The search starts at size - 2 to
  // step over that final line feed, so the substring is the whole last line.
  EXPECT_EQ(paneUtf8().substr(paneUtf8().rfind("\n", paneUtf8().size() - 2) + 1),
            " Гомбрик:   Wed Jun 09 14:03:07 2021\n");
  EXPECT_EQ(platform.statusLine, " Wed Jun 09 14:03:07 2021\n");

  say("где");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   " + utf8(state.programFolder));

  say("тест");  // the launch prefix counts its case: said as text
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   _zapysk_x");

  // Drops the calls of the earlier turns, so that the list below is that of one turn.
  platform.calls.clear();
  say("игра");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:  Запускаю...");
  // The message is refreshed and held for a second after the launch, and focus returns to the
  // input box last. The path arrives as file and folder, with the backslash turned into a slash.
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"read", "refresh", "launch:go.exe|C:/Games",
                                                      "refresh", "wait:1000", "focus"}));
  // A launch that fails is reported in the pane and the conversation goes on. With a bare name the
  // folder is empty, so the message ends in a blank.
  platform.launchSucceeds = false;
  say("заметки");
  EXPECT_EQ(lastPaneLine(),
            " Гомбрик:  Я не могу запустить notes.txt, так как не нашел его по адресу ");
  say("пусто");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:  Я не могу запустить , так как не нашел его по адресу ");
  EXPECT_EQ(platform.calls.back(), "focus");
  EXPECT_FALSE(platform.dialogEnded);
}

TEST_F(AnswerTest, TimeInRussianOnlyWhenTheSettingsSaySo) {
#ifdef _WIN32
  _putenv_s("TZ", "UTC");
  _tzset();
#else
  setenv("TZ", "UTC", 1);
  tzset();
#endif
  struct Case {
    const char* settings;  // "Nastroyki.ini", or nullptr for none
    const char* said;
  };
  // The key must be present with 1 to get Russian, other keys make no difference, and of two lines
  // with the same key the later one wins: 1 and then 0 gives the English form.
  const Case cases[] = {
      {nullptr, " Гомбрик:   Thu Dec 17 20:26:00 2026\n"},
      {"PonimatPohozhie=1\r\n", " Гомбрик:   Thu Dec 17 20:26:00 2026\n"},
      {"VremyaPoRusski=0\r\n", " Гомбрик:   Thu Dec 17 20:26:00 2026\n"},
      {"VremyaPoRusski=1\r\n", " Гомбрик:   четверг, 17 декабря 2026 г., 20:26\n"},
      {"PonimatPohozhie=1\r\nVremyaPoRusski=1\r\n",
       " Гомбрик:   четверг, 17 декабря 2026 г., 20:26\n"},
      {"VremyaPoRusski=1\r\nVremyaPoRusski=0\r\n", " Гомбрик:   Thu Dec 17 20:26:00 2026\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings == nullptr ? "<none>" : c.settings);
    // All cases share one folder, so the settings of the case before must go, or a case without
    // the file would inherit them.
    std::filesystem::remove(folder / "Nastroyki.ini");
    if (c.settings != nullptr) writeFile("Nastroyki.ini", c.settings);
    load("!_TIME_#Который час?");
    platform.clock = 1797539160;
    say("который час?");
    const std::string pane = paneUtf8();
    EXPECT_EQ(pane.substr(pane.rfind("\n", pane.size() - 2) + 1), c.said);
    EXPECT_EQ(state.awaitingAnswer, 0);
  }
}

TEST(LaunchFromAnswer, SplitsThePathIntoFolderAndFile) {
  struct Case {
    const char* answer;
    const char* launched;  // "<file>|<folder>" as the platform gets them
    const char* failure;   // the pane's line when the launch fails
  };
  // The folder loses its closing slash unless it is a root: "C:\Games\go.exe" gives "C:/Games",
  // but "C:\go.exe" gives "C:/". An empty path is still handed to the platform, with both parts
  // empty.
  const Case cases[] = {
      // A file of the root keeps its root: never a file of the current folder.
      {"_ZAPYSK_/hello", "hello|/", "Я не могу запустить hello, так как не нашел его по адресу /"},
      {"_ZAPYSK_C:\\go.exe", "go.exe|C:/",
       "Я не могу запустить go.exe, так как не нашел его по адресу C:/"},
      {"_ZAPYSK_/usr/bin/env", "env|/usr/bin",
       "Я не могу запустить env, так как не нашел его по адресу /usr/bin"},
      {"_ZAPYSK_C:\\Games\\go.exe", "go.exe|C:/Games",
       "Я не могу запустить go.exe, так как не нашел его по адресу C:/Games"},
      {"_ZAPYSK_Games/go.exe", "go.exe|Games",
       "Я не могу запустить go.exe, так как не нашел его по адресу Games"},
      // A bare name has no folder: the platform looks it up by name.
      {"_ZAPYSK_notepad.exe", "notepad.exe|",
       "Я не могу запустить notepad.exe, так как не нашел его по адресу "},
      {"_ZAPYSK_/", "|/", "Я не могу запустить , так как не нашел его по адресу /"},
      {"_ZAPYSK_", "|", "Я не могу запустить , так как не нашел его по адресу "},
  };
  for (const Case& c : cases) {
    for (const bool succeeds : {true, false}) {
      SCOPED_TRACE(std::string(c.answer) + (succeeds ? " started" : " refused"));
      // State and platform are new for each run, so the calls and the pane hold this launch alone.
      Controls state;
      testing::FakePlatform platform;
      platform.launchSucceeds = succeeds;
      launchFromAnswer(&state, &platform, c.answer);
      // The calls are the same whether the launch succeeds or not; the difference is in the text.
      EXPECT_EQ(platform.calls, (std::vector<std::string>{std::string("launch:") + c.launched,
                                                          "refresh", "wait:1000"}));
      EXPECT_EQ(utf8(state.displayText),
                std::string(" Гомбрик:  ") + (succeeds ? "Запускаю..." : c.failure) + "\n");
      EXPECT_EQ(state.statusText, "");
    }
  }
}

TEST_F(AnswerTest, ExitSaysGoodbyeWaitsAndEndsTheDialog) {
  load("!_EXIT_#пока");
  say("пока");
  EXPECT_TRUE(utf8(state.displayText).ends_with(" Гомбрик:   Пока... (Закрытие через 3 секунды)"))
      << "the farewell is the pane's last text, with no line feed";
  const auto& calls = platform.calls;
  const auto wait = std::find(calls.begin(), calls.end(), "wait:3000");
  // Stops the test when the wait is missing, because the iterator steps below would then leave the
  // vector.
  ASSERT_NE(wait, calls.end());
  EXPECT_EQ(*(wait - 1), "refresh") << "the farewell shows before the wait";
  EXPECT_EQ(*(wait + 1), "end");
  EXPECT_EQ(state.awaitingAnswer, 0);
}

}  // namespace
}  // namespace zorvan
