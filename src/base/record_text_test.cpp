/*
 * Checks where a record's text is split, and that the parts point into the text given.
 */
#include "base/record_text.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

// Only leading "#"s are skipped: in "Hello##hi" the first "#" ends the answer and the second stays
// in the questions.
TEST(RecordText, TheAnswerEndsAtTheFirstHashAfterAnyLeadingOnes) {
  const struct {
    std::string_view text;
    std::string_view answer;
    std::string_view questions;
  } cases[] = {
      {"Hello#hi#hey", "Hello", "hi#hey"},
      {"Hello#hi", "Hello", "hi"},
      {"Hello", "Hello", ""},
      {"Hello#", "Hello", ""},
      {"##Hello#hi", "Hello", "hi"},
      {"Hello##hi", "Hello", "#hi"},
      {"#", "", ""},
      {"###", "", ""},
      {"", "", ""},
      {"_TIME_#time? ", "_TIME_", "time? "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const RecordTextParts parts = splitRecordText(c.text);
    EXPECT_EQ(parts.answer, c.answer);
    EXPECT_EQ(parts.questions, c.questions);
  }
}

// Comparing addresses, not letters, would catch a copy: in "#a#b" the answer starts at byte 1 and
// the questions at byte 3.
TEST(RecordText, PartsAreViewsIntoTheText) {
  const std::string_view text = "#a#b";
  const RecordTextParts parts = splitRecordText(text);
  EXPECT_EQ(parts.answer.data(), text.data() + 1);
  EXPECT_EQ(parts.questions.data(), text.data() + 3);
}

}  // namespace
}  // namespace zorvan
