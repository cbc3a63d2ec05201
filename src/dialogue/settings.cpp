#include "dialogue/settings.h"

#include <string>
#include <string_view>

#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

constexpr std::string_view kUnderstandSimilar = "PonimatPohozhie=";

}  // namespace

void loadSettings(ChatState* state) {
  state->understandSimilar = 0;
  std::string text;
  if (readTextFile(dataFilePath(*state, kSettingsFileName), &text) != FileStatus::ok) return;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.starts_with(kUnderstandSimilar)) {
      state->understandSimilar = line.substr(kUnderstandSimilar.size()).starts_with('1') ? 1 : 0;
    }
    start = end + 1;
  }
}

bool saveSettings(const ChatState& state) {
  std::string text(kUnderstandSimilar);
  text += state.understandSimilar == 1 ? "1\n" : "0\n";
  return rewriteFile(dataFilePath(state, kSettingsFileName), text, Durability::skipFlush,
                     LinkRule::replaceLinks);
}

void toggleUnderstandSimilar(ChatState* state) {
  state->understandSimilar = state->understandSimilar == 1 ? 0 : 1;
  saveSettings(*state);
}

}  // namespace zorvan
