// A platform that shows nothing and records nothing: for the fuzz targets and
// the benchmarks, which run the dialogue many thousand times.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "core/platform.h"

namespace zorvan::testing {

class NullPlatform : public Platform {
 public:
  std::time_t clock = 1700000000;
  bool launchSucceeds = false;

  void refresh(const Controls&) override {}
  void readControls(Controls*) override {}
  void focusInput() override {}
  void setCaption(const std::string&) override {}
  void endDialog() override {}
  void wait(int) override {}
  bool launchFile(const std::string&, const std::string&) override { return launchSucceeds; }
  FileChoice chooseFileToLaunch() override { return {}; }
  std::time_t now() override { return clock; }
};

}  // namespace zorvan::testing
