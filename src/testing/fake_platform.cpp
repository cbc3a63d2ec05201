/*
 * Plays the window for tests without showing anything: the overridden methods here note themselves
 * in calls, then move texts between the controls and the fake's fields or give the answer the test
 * has set.
 */
#include "testing/fake_platform.h"

#include <algorithm>

namespace zorvan::testing {

void FakePlatform::refresh(const Controls& controls) {
  calls.push_back("refresh");
  inputBox = controls.inputText;
  pane = controls.displayText;
  statusLine = controls.statusText;
}

void FakePlatform::readControls(Controls* controls) {
  calls.push_back("read");
  controls->inputText = inputBox;
  controls->displayText = pane;
  controls->statusText = statusLine;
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
  // Returns at once and leaves clock as it is.
  calls.push_back("wait:" + std::to_string(milliseconds));
}

bool FakePlatform::launchFile(const std::string& file, const std::string& folder) {
  calls.push_back("launch:" + file + "|" + folder);
  return launchSucceeds;
}

FileChoice FakePlatform::chooseFileToLaunch() {
  calls.push_back("choose");
  // A refusal wins even when chosenFile is set.
  if (refuseChoice) return {FileChoice::Outcome::refused, {}};
  if (chosenFile) return {FileChoice::Outcome::chosen, *chosenFile};
  return {};
}

int FakePlatform::count(const std::string& call) const {
  // Compares whole entries: "wait" does not count "wait:500".
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace zorvan::testing
