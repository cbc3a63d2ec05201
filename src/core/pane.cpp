#include "core/pane.h"

#include <string>
#include <utility>

namespace zorvan {

void appendPersonLine(ChatState* state, std::string_view text) {
  state->displayText.append(" ").append(kPersonPrefix).append(text).append("\n");
}

void sayBot(ChatState* state, Platform* platform, std::string_view text) {
  state->statusText = " ";
  state->statusText.append(text);
  state->displayText.append(" ").append(kBotPrefix).append(text).append("\n");
  platform->refresh(*state);
  state->statusText.clear();
}

void sayInStatusLine(ChatState* state, Platform* platform, std::string_view text) {
  // The refresh shows the box as it stands, so the person's typing stays in
  // it; the field is put back, so the next turn or command finds what it
  // would have found without the notice.
  std::string inputField = std::move(state->inputText);
  platform->readControls(state);
  state->statusText = " ";
  state->statusText.append(text);
  platform->refresh(*state);
  state->statusText.clear();
  state->inputText = std::move(inputField);
}

void readControls(ChatState* state, Platform* platform) {
  platform->readControls(state);
  if (state->inputText.size() > kMaxPhraseBytes) state->inputText.resize(kMaxPhraseBytes);
}

void pageDisplay(ChatState* state, Platform* platform) {
  if (!(state->turnWeight > kPaneCapacity)) return;
  state->turnWeight = 0.0;
  readControls(state, platform);
  state->logBuffer += state->displayText;
  state->displayText.clear();
  platform->refresh(*state);
}

}  // namespace zorvan
