// The learning position read from "par.ini", then used: the number read is
// -1 or more, the file read piece by piece gives the number of the whole
// text, the number saved reads back as itself, and the walk of learning mode
// started from it stays within the records.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/knowledge_base.h"
#include "fuzz_support.h"
#include "teach/learning_mode.h"
#include "testing/invariants.h"
#include "text/text_file.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<int> cursor = parseLearningCursor(text);
  {
    ChatState fromFile;
    fromFile.programFolder = fuzz::scratchFolder();
    fromFile.learningCursor = -7;
    fuzz::writeScratchFile(kParamFileName, std::string(text));
    loadLearningCursor(&fromFile, fromFile);
    FUZZ_CHECK(fromFile.learningCursor == parseLearningCursor(fromDiskText(text)).value_or(-7));
  }
  if (!cursor) {
    for (char c : text) FUZZ_CHECK(c == ' ' || (c >= '\t' && c <= '\r'));
    return 0;
  }
  FUZZ_CHECK(*cursor >= -1);
  FUZZ_CHECK(parseLearningCursor(std::to_string(*cursor)) == cursor);

  // A small base: two records share a question, one has none.
  ChatState state;
  state.programFolder = fuzz::scratchFolder();
  state.answers = {"a#q", "b#q", "c", "d#r s"};
  state.recordCount = static_cast<int>(state.answers.size());
  parseRecords(&state);
  state.initialRecordCount = state.recordCount;
  state.learningCursor = *cursor;
  fuzz::NullPlatform platform;
  toggleLearningMode(&state, &platform);
  for (int turn = 0; turn < 3 && state.learningMode == 1; ++turn) {
    FUZZ_CHECK(state.learningCursor >= -1 && state.learningCursor < state.initialRecordCount);
    learningTurn(&state, &platform);  // an empty reply skips the question
  }
  FUZZ_CHECK(state.learningCursor >= -1 && state.learningCursor < state.initialRecordCount);
  FUZZ_CHECK(testing::brokenTableLimit(state).empty());
  return 0;
}
