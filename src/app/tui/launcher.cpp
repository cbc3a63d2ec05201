/*
 * Forwards to the same-named functions of zorvan, whose explicit qualifier keeps each call from
 * recursing into itself.
 */
#include "app/tui/launcher.h"

#include "app/common/posix_launch.h"

namespace zorvan::tui {

bool launchDetached(const std::string& file, const std::string& folder,
                    const std::string& programFolder) {
  return zorvan::launchDetached(file, folder, programFolder);
}

void reapLaunchedPrograms() { zorvan::reapLaunchedPrograms(); }

}  // namespace zorvan::tui
