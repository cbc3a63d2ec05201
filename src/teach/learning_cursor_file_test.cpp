#include <gtest/gtest.h>

#include <random>
#include <string>

#include "teach/learning_mode.h"
#include "testing/folder_fixture.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

// loadLearningCursor reads "par.ini" piece by piece and keeps only what can
// change the number; it must read the number the whole text holds, however
// long its runs of blanks, zeros or digits.
class LearningCursorFileTest : public testing::FolderTest {};

TEST_F(LearningCursorFileTest, ReadsTheNumberTheWholeTextHolds) {
  std::mt19937 random(11);
  const std::string pieces[] = {
      " ", "\r\n", "\t",         "+",           "-", "0", "00000000000000000000000",
      "1", "7",    "2147483647", "99999999999", "x", "\r"};
  for (int round = 0; round < 3000; ++round) {
    std::string disk;
    for (int k = static_cast<int>(random() % 8); k > 0; --k) {
      disk += pieces[random() % std::size(pieces)];
    }
    if (round % 50 == 0) disk = std::string(200000, ' ') + disk;  // longer than a piece read
    writeFile("par.ini", disk);
    ChatState state;
    state.programFolder = testing::coreName(folder);
    state.learningCursor = -7;  // kept when the file holds no number
    loadLearningCursor(&state, state);
    SCOPED_TRACE(disk.size() > 100 ? disk.substr(disk.size() - 100) : disk);
    ASSERT_EQ(state.learningCursor, parseLearningCursor(fromDiskText(disk)).value_or(-7));
  }
}

}  // namespace
}  // namespace zorvan
