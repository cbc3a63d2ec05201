/*
 * Cuts the start of the phrase, up to kMaxPhraseBytes, into normalised words that replace those of
 * the previous phrase.
 */
#include "reply/tokenize.h"

#include <string_view>

#include "base/normalise.h"

namespace zorvan {

void tokenizeInput(const Controls& controls, MatcherState* matcher) {
  const std::string_view phrase =
      std::string_view(controls.inputText)
          .substr(0, std::min(controls.inputText.size(), kMaxPhraseBytes));
  matcher->inputWords.clear();
  std::size_t i = 0;
  while (matcher->inputWords.size() < static_cast<std::size_t>(kMaxInputWords)) {
    i = phrase.find_first_not_of(' ', i);
    if (i == std::string_view::npos) break;
    // The last word has no blank after it: find gives npos, and the minimum turns that into the
    // phrase's end.
    const std::size_t end = std::min(phrase.find(' ', i), phrase.size());
    matcher->inputWords.push_back(slotWord(phrase.substr(i, end - i)));
    i = end;
  }
  matcher->inputWordCount = static_cast<int>(matcher->inputWords.size());
}

}  // namespace zorvan
