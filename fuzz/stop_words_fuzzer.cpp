// Loading the stop words from "Iskluchenie.txt": at most 500 entries of at
// most 19 bytes whatever the file holds, the first entries of the whole file
// read at once, and every entry loaded is found again by the stop-word test.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/stop_words.h"
#include "fuzz_support.h"
#include "testing/invariants.h"
#include "text/marked_lines.h"
#include "text/text_file.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string disk(reinterpret_cast<const char*>(data), size);
  fuzz::writeScratchFile(kStopWordFileName, disk);
  ChatState state;
  state.programFolder = fuzz::scratchFolder();
  loadStopWords(&state, state);
  FUZZ_CHECK(testing::brokenTableLimit(state).empty());
  FUZZ_CHECK(size > 0 || state.stopWordCount == 0);
  const std::vector<std::string> all = splitMarkedLines(fromDiskText(disk), kStopWordLineBuffer);
  FUZZ_CHECK(state.stopWordCount == static_cast<int>(std::min<std::size_t>(all.size(), 500)));
  for (int i = 0; i < state.stopWordCount; ++i) {
    FUZZ_CHECK(state.stopWords[i] == all[i]);
    FUZZ_CHECK(isStopWord(state, state.stopWords[i]));
  }
  return 0;
}
