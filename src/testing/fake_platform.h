// A platform for tests: it keeps the three controls as texts, like the real
// window, and records every call in order.
#pragma once

#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"

namespace zorvan::testing {

class FakePlatform : public Platform {
 public:
  // The controls, as the last refresh left them (the input box also as typed).
  std::string inputBox;
  std::string pane;
  std::string statusLine;
  std::string caption;

  // Every call, in order: "refresh", "read", "focus", "caption:<text>",
  // "end", "wait:<ms>", "launch:<file>|<folder>", "choose".
  std::vector<std::string> calls;

  std::time_t clock = 1700000000;
  bool launchSucceeds = true;
  std::optional<std::string> chosenFile;
  // The file dialog refuses the choice (a path the base cannot store).
  bool refuseChoice = false;
  bool dialogEnded = false;

  void refresh(const Controls& controls) override;
  void readControls(Controls* controls) override;
  void focusInput() override;
  void setCaption(const std::string& text) override;
  void endDialog() override;
  void wait(int milliseconds) override;
  bool launchFile(const std::string& file, const std::string& folder) override;
  FileChoice chooseFileToLaunch() override;
  std::time_t now() override { return clock; }

  // How many times a call was made.
  int count(const std::string& call) const;
};

}  // namespace zorvan::testing
