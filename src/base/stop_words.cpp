#include "base/stop_words.h"

#include <algorithm>
#include <string>
#include <vector>

#include "text/latin_case.h"
#include "text/marked_line_reader.h"

namespace zorvan {

void loadStopWords(ChatState* state) {
  // Only the entries the list has room for are read: the rest of the file,
  // however large, can change nothing.
  const std::size_t room =
      static_cast<std::size_t>(kMaxStopWords - std::min(state->stopWordCount, kMaxStopWords));
  std::vector<std::string> words;
  readFirstMarkedLines(dataFilePath(*state, kStopWordFileName), kStopWordLineBuffer,
                       kStopWordLineBuffer, room, &words);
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
