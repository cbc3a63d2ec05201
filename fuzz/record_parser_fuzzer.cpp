// Parsing records: the lines of a knowledge base read whole, split into
// answers, question parts, variants and normalised words, then one record
// more parsed as teaching does. No table may be written past, and the parsed
// tables must agree with their counters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/knowledge_base.h"
#include "fuzz_support.h"
#include "testing/invariants.h"
#include "text/marked_lines.h"
#include "text/text_file.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view disk(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines = splitMarkedLines(fromDiskText(disk), kWholeLines);
  if (lines.size() > static_cast<std::size_t>(kMaxRecords)) lines.resize(kMaxRecords);

  ChatState state;
  state.recordCount = static_cast<int>(lines.size());
  // A teaching adds a record after the load: here the last line once more.
  const std::optional<std::string> taught =
      lines.empty() ? std::nullopt : std::optional<std::string>(lines.back());
  state.answers = std::move(lines);
  parseRecords(&state);
  for (int i = 0; i < state.recordCount; ++i) {
    FUZZ_CHECK(state.answers[i].find('#') == std::string::npos);
  }
  FUZZ_CHECK(testing::brokenTableLimit(state).empty());

  if (taught && state.recordCount < kMaxRecords) {
    const int from = state.recordCount;
    state.recordCount += 1;
    state.answers.resize(state.recordCount);
    state.answers[from] = *taught;
    parseRecords(&state, from);
    FUZZ_CHECK(testing::brokenTableLimit(state).empty());
    // The same text parses the same, loaded or taught.
    const int loaded = state.recordCount - 2;
    const int added = state.recordCount - 1;
    FUZZ_CHECK(state.answers[loaded] == state.answers[added]);
    FUZZ_CHECK(state.questions[loaded] == state.questions[added]);
    FUZZ_CHECK(state.variantCounts[loaded] == state.variantCounts[added]);
    for (int v = 0; v < state.variantCounts[added]; ++v) {
      FUZZ_CHECK(state.variantWordCounts[loaded][v] == state.variantWordCounts[added][v]);
    }
  }
  return 0;
}
