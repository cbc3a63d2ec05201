/*
 * Checks a base at and above the 10000 records that memory holds. One record too many must bring a
 * notice at start, in the status line and not in the pane or the log, while the first 10000 are
 * loaded. Questions and answers carry their record number, so a text shows which record was kept.
 * No records and exactly 10000 must bring no notice.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

class CapacityNoticeTest : public testing::ProgramFolderTest {
 protected:
  // A base of `records` lines, "!ответN#вопросN", as the program writes it.
  void writeBase(int records) {
    std::string file;
    for (int i = 0; i < records; ++i) {
      // The break stands between records, so the file ends without an empty line.
      if (i > 0) file += "\r\n";
      file += "!" + cp("ответ") + std::to_string(i) + "#" + cp("вопрос") + std::to_string(i);
    }
    writeFile("Baza.bzk", file);
  }
};

TEST_F(CapacityNoticeTest, SaidOnceInTheStatusLineWhenTheBaseHoldsMoreThanMemory) {
  writeBase(10001);
  start();
  EXPECT_EQ(state.recordCount, 10000);
  EXPECT_EQ(utf8(state.answers[9999]), "ответ9999");
  EXPECT_EQ(utf8(platform.statusLine),
            " В базе больше 10000 записей, я помню только первые 10000.");
  // This refresh belongs to the notice; a start without one makes none.
  EXPECT_EQ(platform.count("refresh"), 1);
  EXPECT_EQ(state.statusText, "");
  EXPECT_EQ(platform.pane, "") << "the pane starts empty";
  EXPECT_EQ(state.displayText, "");
  EXPECT_FALSE(fileExists("Log.txt"));

  // The next turn shows the bot's words in the status line as ever.
  say("вопрос5");
  EXPECT_EQ(utf8(platform.statusLine), " ответ5");
  stop();
  EXPECT_EQ(readFile("Log.txt").find(cp("10000")), std::string::npos);
}

TEST_F(CapacityNoticeTest, NotSaidForABaseThatFits) {
  for (const int records : {0, 10000}) {
    writeBase(records);
    start();
    EXPECT_EQ(state.recordCount, records);
    EXPECT_EQ(platform.count("refresh"), 0) << records << " records";
    EXPECT_EQ(platform.statusLine, "");
    stop();
  }
}

}  // namespace
}  // namespace zorvan
