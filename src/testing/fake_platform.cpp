#include "testing/fake_platform.h"

#include <algorithm>

namespace zorvan::testing {

void FakePlatform::refresh(const ChatState& state) {
  calls.push_back("refresh");
  inputBox = state.inputText;
  pane = state.displayText;
  statusLine = state.statusText;
}

void FakePlatform::readControls(ChatState* state) {
  calls.push_back("read");
  state->inputText = inputBox;
  state->displayText = pane;
  state->statusText = statusLine;
}

void FakePlatform::focusInput() { calls.push_back("focus"); }

void FakePlatform::setCaption(const std::string& text) {
  calls.push_back("caption:" + text);
  caption = text;
}

void FakePlatform::endDialog() {
  calls.push_back("end");
  dialogEnded = true;
}

void FakePlatform::wait(int milliseconds) {
  calls.push_back("wait:" + std::to_string(milliseconds));
}

bool FakePlatform::launchFile(const std::string& file, const std::string& folder) {
  calls.push_back("launch:" + file + "|" + folder);
  return launchSucceeds;
}

FileChoice FakePlatform::chooseFileToLaunch() {
  calls.push_back("choose");
  if (refuseChoice) return {FileChoice::Outcome::refused, {}};
  if (chosenFile) return {FileChoice::Outcome::chosen, *chosenFile};
  return {};
}

int FakePlatform::count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace zorvan::testing
