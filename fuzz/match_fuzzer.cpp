// Tokenising a phrase and matching it against a knowledge base with stop
// words, then the bot's whole reply with its directives. The input holds the
// base, the stop words, the phrase and the time of the random pick.
//
// Beyond not crashing or writing past a table: the indexed matcher gives
// exactly what the plain reference loops give, and a record is picked only
// when one of its variants scores.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/knowledge_base.h"
#include "fuzz_support.h"
#include "reply/answer.h"
#include "reply/matcher.h"
#include "reply/reference_matcher.h"
#include "reply/tokenize.h"
#include "testing/invariants.h"
#include "text/marked_lines.h"
#include "text/text_file.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  fuzz::NullPlatform platform;
  platform.clock = input.ConsumeIntegral<std::uint32_t>();
  platform.launchSucceeds = input.ConsumeBool();
  const std::string base = input.ConsumeRandomLengthString(8192);
  const std::string stopWords = input.ConsumeRandomLengthString(1024);
  std::string phrase = input.ConsumeRemainingBytesAsString();

  ChatState state;
  state.programFolder = fuzz::scratchFolder();
  state.answers = splitMarkedLines(fromDiskText(base), kWholeLines);
  if (state.answers.size() > static_cast<std::size_t>(kMaxRecords))
    state.answers.resize(kMaxRecords);
  state.recordCount = static_cast<int>(state.answers.size());
  parseRecords(&state);
  state.initialRecordCount = state.recordCount;
  for (std::string& word : splitMarkedLines(fromDiskText(stopWords), kStopWordLineBuffer)) {
    if (state.stopWordCount == kMaxStopWords) break;
    state.stopWords.push_back(std::move(word));
    ++state.stopWordCount;
  }

  if (phrase.size() > kMaxPhraseBytes) phrase.resize(kMaxPhraseBytes);
  state.inputText = phrase;
  tokenizeInput(state, &state);
  FUZZ_CHECK(state.inputText == phrase);
  FUZZ_CHECK(testing::brokenTableLimit(state).empty());

  const std::optional<int> best = findBestRecord(&state, &state);
  const std::optional<int> expected = findBestRecordReference(state, &state);
  FUZZ_CHECK(best == expected);
  if (best) {
    FUZZ_CHECK(*best >= 0 && *best < state.recordCount);
    bool scores = false;
    for (int v = 0; v < state.variantCounts[*best]; ++v) scores |= state.matchCounts[*best][v] > 0;
    FUZZ_CHECK(scores);
  }

  state.awaitingAnswer = replyToPhrase(&state, &state, &state, state, &platform) ? 1 : 0;
  FUZZ_CHECK(testing::brokenTableLimit(state).empty());
  FUZZ_CHECK(state.awaitingAnswer == (best ? 0 : 1));
  return 0;
}
