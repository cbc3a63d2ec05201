// The switch «Понимать похожие слова» where "Nastroyki.ini" cannot be
// written: the switch stays as the file keeps it, and the status line says
// why.
#include "dialogue/settings.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <string>

#include "dialogue/menu.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;

class SettingsTest : public testing::ProgramFolderTest {};

TEST_F(SettingsTest, ASwitchTheFileCannotKeepStaysAsItWas) {
  writeFile("Baza.bzk", cp("!Жираф большой, ему видней.#Жираф"));
  const std::filesystem::path settings = folder / "Nastroyki.ini";
  struct Case {
    const char* what;
    std::function<void()> block;  // puts something unwritable in the file's place
  };
  std::vector<Case> cases = {
      {"a folder", [&] { std::filesystem::create_directory(settings); }},
      {"a folder with a file in it",
       [&] {
         std::filesystem::create_directory(settings);
         writeFile("Nastroyki.ini/x", "PonimatPohozhie=1\r\n");
       }},
#ifndef _WIN32
      {"a pipe", [&] { ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0); }},
#endif
  };
  for (const bool on : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (on ? ", the switch on" : ", the switch off"));
      std::filesystem::remove_all(settings);
      if (on) writeFile("Nastroyki.ini", "PonimatPohozhie=1\r\n");
      start();
      ASSERT_EQ(state.understandSimilar, on ? 1 : 0);
      // Taken away after the start, so that the switch was read as on.
      std::filesystem::remove_all(settings);
      c.block();
      say("жирафа?");
      const std::string pane = platform.pane;
      command(kCommandUnderstandSimilar);
      EXPECT_EQ(state.understandSimilar, on ? 1 : 0);
      EXPECT_EQ(menuItemChecked(state, kCommandUnderstandSimilar), on);
      EXPECT_EQ(testing::utf8(platform.statusLine),
                on ? " Не могу записать файл Nastroyki.ini, поэтому оставляю как было: похожие "
                     "слова понимаю."
                   : " Не могу записать файл Nastroyki.ini, поэтому оставляю как было: похожие "
                     "слова не понимаю.");
      EXPECT_EQ(platform.pane, pane) << "the status line alone";
      EXPECT_TRUE(state.statusText.empty());
      EXPECT_FALSE(std::filesystem::is_regular_file(settings)) << "left as it was";
      stop();
    }
  }
}

TEST_F(SettingsTest, ASwitchThatIsKeptSaysNothing) {
  writeFile("Baza.bzk", cp("!Жираф большой, ему видней.#Жираф"));
  start();
  platform.statusLine = "";
  const std::size_t refreshes = static_cast<std::size_t>(platform.count("refresh"));
  command(kCommandUnderstandSimilar);
  EXPECT_EQ(state.understandSimilar, 1);
  EXPECT_EQ(readFile("Nastroyki.ini"), "PonimatPohozhie=1\r\n");
  EXPECT_EQ(static_cast<std::size_t>(platform.count("refresh")), refreshes);
  EXPECT_EQ(platform.statusLine, "");
}

// The windows' font size shares the file with the switch: each is read
// from its own line, and writing one keeps the other.
TEST_F(SettingsTest, TheFontSizeAndTheSwitchKeepEachOther) {
  const struct {
    const char* file;
    int zoom;
  } reads[] = {
      {"<none>", 100},
      {"Masshtab=150\r\n", 150},
      {"PonimatPohozhie=1\r\n  Masshtab=125", 125},
      {"Masshtab=150\r\nMasshtab=90\r\n", 90},  // the last line decides
      {"Masshtab=\r\n", 100},
      {"Masshtab=abc\r\n", 100},
      {"Masshtab=0\r\n", 100},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove_all(folder / "Nastroyki.ini");
    if (std::string(c.file) != "<none>") writeFile("Nastroyki.ini", c.file);
    start();
    EXPECT_EQ(loadZoom(state), c.zoom);
    stop();
  }

  std::filesystem::remove_all(folder / "Nastroyki.ini");
  start();
  ASSERT_TRUE(saveZoom(state, 175));
  EXPECT_EQ(readFile("Nastroyki.ini"), "Masshtab=175\r\n");
  command(kCommandUnderstandSimilar);
  EXPECT_EQ(readFile("Nastroyki.ini"), "PonimatPohozhie=1\r\nMasshtab=175\r\n");
  ASSERT_TRUE(saveZoom(state, 90));
  EXPECT_EQ(readFile("Nastroyki.ini"), "PonimatPohozhie=1\r\nMasshtab=90\r\n");
  restart();
  EXPECT_EQ(state.understandSimilar, 1);
  EXPECT_EQ(loadZoom(state), 90);

  // A file that cannot be written: said in the status line alone.
  std::filesystem::remove_all(folder / "Nastroyki.ini");
  std::filesystem::create_directory(folder / "Nastroyki.ini");
  const std::string pane = platform.pane;
  keepZoom(&state, &platform, 125);
  EXPECT_EQ(testing::utf8(platform.statusLine),
            " Не могу записать файл Nastroyki.ini: в следующий раз шрифт будет прежнего размера.");
  EXPECT_EQ(platform.pane, pane);
  EXPECT_TRUE(state.statusText.empty());
}

// The switches and «Учиться в разговоре» are read each from its own line;
// a folder without the file, or a line that says nothing sensible, has the
// design's behaviour.
TEST_F(SettingsTest, EachSettingIsReadFromItsOwnLine) {
  const struct {
    const char* file;
    int sure, russianTime, learn;
  } reads[] = {
      {"<none>", 0, 0, kLearnAtOnce},
      {"OtvechatUverenno=1\r\nVremyaPoRusski=1\r\nUchitsyaVRazgovore=1\r\n", 1, 1,
       kLearnWithReview},
      {"UchitsyaVRazgovore=2", 0, 0, kLearnNever},
      {"UchitsyaVRazgovore=7\r\n", 0, 0, kLearnAtOnce},
      {"UchitsyaVRazgovore=\r\n", 0, 0, kLearnAtOnce},
      {"UchitsyaVRazgovore=нет\r\n", 0, 0, kLearnAtOnce},
      {"OtvechatUverenno=1\r\nOtvechatUverenno=0\r\n", 0, 0, kLearnAtOnce},
      {"  VremyaPoRusski=1\r\nPonimatPohozhie=1", 0, 1, kLearnAtOnce},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove_all(folder / "Nastroyki.ini");
    if (std::string(c.file) != "<none>") writeFile("Nastroyki.ini", cp(c.file));
    start();
    EXPECT_EQ(state.sureAnswersOnly, c.sure);
    EXPECT_EQ(state.russianTime, c.russianTime);
    EXPECT_EQ(state.learnInTalk, c.learn);
    stop();
  }
}

// Each menu command keeps its setting and the others as the file has them;
// the check marks follow, the three states of «Учиться в разговоре» one at
// a time.
TEST_F(SettingsTest, TheMenuCommandsKeepTheirSettingAndTheOthers) {
  writeFile("Nastroyki.ini", "Masshtab=125\r\n");
  start();
  command(kCommandSureAnswersOnly);
  command(kCommandLearnWithReview);
  command(kCommandRussianTime);
  EXPECT_EQ(readFile("Nastroyki.ini"),
            "Masshtab=125\r\nOtvechatUverenno=1\r\nUchitsyaVRazgovore=1\r\nVremyaPoRusski=1\r\n");
  const struct {
    int command;
    bool checked;
  } marks[] = {{kCommandSureAnswersOnly, true}, {kCommandRussianTime, true},
               {kCommandLearnAtOnce, false},    {kCommandLearnWithReview, true},
               {kCommandLearnNever, false},     {kCommandUnderstandSimilar, false}};
  for (const auto& m : marks) EXPECT_EQ(menuItemChecked(state, m.command), m.checked) << m.command;
  command(kCommandLearnNever);
  command(kCommandSureAnswersOnly);
  restart();
  EXPECT_EQ(state.learnInTalk, kLearnNever);
  EXPECT_EQ(state.sureAnswersOnly, 0);
  EXPECT_EQ(state.russianTime, 1);
  EXPECT_EQ(loadZoom(state), 125);
  EXPECT_TRUE(menuItemChecked(state, kCommandLearnNever));
  EXPECT_FALSE(menuItemChecked(state, kCommandLearnWithReview));

  // A file that cannot be written: the setting stays, and the status line
  // says what stays.
  std::filesystem::remove_all(folder / "Nastroyki.ini");
  std::filesystem::create_directory(folder / "Nastroyki.ini");
  command(kCommandLearnAtOnce);
  EXPECT_EQ(state.learnInTalk, kLearnNever);
  EXPECT_EQ(testing::utf8(platform.statusLine),
            " Не могу записать файл Nastroyki.ini, поэтому оставляю как было: «Учиться в "
            "разговоре» нет.");
  command(kCommandSureAnswersOnly);
  EXPECT_EQ(state.sureAnswersOnly, 0);
  EXPECT_EQ(testing::utf8(platform.statusLine),
            " Не могу записать файл Nastroyki.ini, поэтому оставляю как было: «Отвечать только "
            "уверенно» выключено.");
}

}  // namespace
}  // namespace zorvan
