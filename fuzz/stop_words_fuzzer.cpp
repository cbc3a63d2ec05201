// Loading the stop words from "Iskluchenie.txt": at most 500 entries of at
// most 19 bytes whatever the file holds, and every entry loaded is found
// again by the stop-word test.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/stop_words.h"
#include "fuzz_support.h"
#include "testing/invariants.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeScratchFile(kStopWordFileName, std::string(reinterpret_cast<const char*>(data), size));
  ChatState state;
  state.programFolder = fuzz::scratchFolder();
  loadStopWords(&state);
  FUZZ_CHECK(testing::brokenTableLimit(state).empty());
  FUZZ_CHECK(size > 0 || state.stopWordCount == 0);
  for (int i = 0; i < state.stopWordCount; ++i) FUZZ_CHECK(isStopWord(state, state.stopWords[i]));
  return 0;
}
