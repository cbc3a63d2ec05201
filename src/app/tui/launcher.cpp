#include "app/tui/launcher.h"

#include "app/common/posix_launch.h"

namespace zorvan::tui {

bool launchDetached(const std::string& file, const std::string& folder) {
  return zorvan::launchDetached(file, folder);
}

void reapLaunchedPrograms() { zorvan::reapLaunchedPrograms(); }

}  // namespace zorvan::tui
