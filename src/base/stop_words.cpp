#include "base/stop_words.h"

#include <string>
#include <vector>

#include "text/latin_case.h"
#include "text/marked_lines.h"

namespace zorvan {

void loadStopWords(ChatState* state) {
  std::vector<std::string> words;
  readMarkedLines(dataFilePath(*state, kStopWordFileName), kStopWordLineBuffer, &words);
  state->stopWords.resize(state->stopWordCount);
  for (std::string& word : words) {
    if (state->stopWordCount >= kMaxStopWords) break;
    state->stopWords.push_back(std::move(word));
    ++state->stopWordCount;
  }
}

bool isStopWord(const ChatState& state, std::string_view word) {
  for (int i = 0; i < state.stopWordCount; ++i) {
    if (equalsIgnoringLatinCase(state.stopWords[i], word)) return true;
  }
  return false;
}

}  // namespace zorvan
