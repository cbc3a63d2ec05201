#include "reply/tokenize.h"

#include <string_view>

#include "base/normalise.h"

namespace zorvan {

void tokenizeInput(ChatState* state) {
  const std::string_view phrase =
      std::string_view(state->inputText)
          .substr(0, std::min(state->inputText.size(), kMaxPhraseBytes));
  state->inputWords.clear();
  std::size_t i = 0;
  while (state->inputWords.size() < static_cast<std::size_t>(kMaxInputWords)) {
    i = phrase.find_first_not_of(' ', i);
    if (i == std::string_view::npos) break;
    const std::size_t end = std::min(phrase.find(' ', i), phrase.size());
    state->inputWords.push_back(slotWord(phrase.substr(i, end - i)));
    i = end;
  }
  state->inputWordCount = static_cast<int>(state->inputWords.size());
}

}  // namespace zorvan
