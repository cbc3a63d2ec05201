/*
 * Checks which hint is chosen and which lengths are asked for on the way. A fixed pair of
 * sentences and 7-pixel characters make each expected width a plain multiplication; sentence and
 * width serve as fitHint's two callbacks.
 */
#include "app/common/input_hint.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvan {
namespace {

// A hint shortened as the dialogue shortens one: the whole sentence, then
// a shorter one, at last cut to the room.
std::string sentence(std::size_t columns) {
  const std::string whole = "Next phrase answers the question.";  // 33
  const std::string shorter = "Answer it.";                       // 10
  if (columns >= whole.size()) return whole;
  if (columns >= shorter.size()) return shorter;
  return shorter.substr(0, columns);
}

// Every character 7 pixels wide.
int width(std::string_view text) { return 7 * static_cast<int>(text.size()); }

TEST(InputHintTest, TheLongestHintThatFitsTheRoom) {
  const struct {
    const char* what;
    int room;
    std::string hint;
  } cases[] = {
      {"room to spare", 1000, "Next phrase answers the question."},
      {"exactly the room", 33 * 7, "Next phrase answers the question."},
      {"a pixel short: the shorter sentence", 33 * 7 - 1, "Answer it."},
      {"the shorter sentence cut", 9 * 7, "Answer it"},
      {"one character", 7, "A"},
      {"not even one: the shortest tried", 6, "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With 6 pixels even "A" is too wide, but columns then reaches 0 and the loop ends with that
    // hint kept.
    EXPECT_EQ(fitHint(c.room, sentence, width), c.hint);
  }
}

TEST(InputHintTest, AskedBelowEachHintThatDidNotFitAndNeverAfterAnEmptyOne) {
  std::vector<std::size_t> asked;
  const auto hintOf = [&](std::size_t columns) {
    asked.push_back(columns);
    return sentence(columns);
  };
  EXPECT_EQ(fitHint(5 * 7, hintOf, width, 2999), "Answe");
  // 2999 gives 33 characters, so 32 is next; that gives 10, so 9; then one fewer each time until 5
  // characters take exactly 35 pixels.
  EXPECT_EQ(asked, (std::vector<std::size_t>{2999, 32, 9, 8, 7, 6, 5}));

  asked.clear();
  EXPECT_EQ(fitHint(
                0,
                [&](std::size_t columns) {
                  asked.push_back(columns);
                  return std::string();
                },
                width),
            "");
  // An empty hint ends the search after one request, before its width is measured.
  EXPECT_EQ(asked, (std::vector<std::size_t>{static_cast<std::size_t>(kInputMaxLength)}));
}

TEST(InputHintTest, TheRoomKeepsACharacterFreeAtEitherEnd) {
  EXPECT_EQ(hintRoom(300, 7), 286);
  // 10 - 2 * 7: a narrow box gives negative room, not clamped to zero.
  EXPECT_EQ(hintRoom(10, 7), -4);
}

}  // namespace
}  // namespace zorvan
