#include "core/pane.h"

#include <string>
#include <utility>

namespace zorvan {

void appendPersonLine(Controls* controls, std::string_view text) {
  controls->displayText.append(" ").append(kPersonPrefix).append(text).append("\n");
}

void sayBot(Controls* controls, Platform* platform, std::string_view text) {
  controls->statusText = " ";
  controls->statusText.append(text);
  controls->displayText.append(" ").append(kBotPrefix).append(text).append("\n");
  platform->refresh(*controls);
  controls->statusText.clear();
}

void sayInStatusLine(Controls* controls, Platform* platform, std::string_view text) {
  // The refresh shows the box as it stands, so the person's typing stays in
  // it; the field is put back, so the next turn or command finds what it
  // would have found without the notice.
  std::string inputField = std::move(controls->inputText);
  platform->readControls(controls);
  controls->statusText = " ";
  controls->statusText.append(text);
  platform->refresh(*controls);
  controls->statusText.clear();
  controls->inputText = std::move(inputField);
}

void readControls(Controls* controls, Platform* platform) {
  platform->readControls(controls);
  if (controls->inputText.size() > kMaxPhraseBytes) controls->inputText.resize(kMaxPhraseBytes);
}

void pageDisplay(Controls* controls, Platform* platform) {
  if (!(controls->turnWeight > kPaneCapacity)) return;
  controls->turnWeight = 0.0;
  readControls(controls, platform);
  controls->logBuffer += controls->displayText;
  controls->displayText.clear();
  platform->refresh(*controls);
}

}  // namespace zorvan
