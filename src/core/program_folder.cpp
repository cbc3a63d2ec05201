#include "core/program_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zorvan {

std::string deriveProgramFolder(std::string_view commandLine) {
  constexpr std::size_t kWorkBuffer = 2999;
  std::string text(commandLine.substr(0, std::min(commandLine.size(), kWorkBuffer)));
  if (text.empty()) return {};
  text.erase(0, 1);
  std::replace(text.begin(), text.end(), '\\', '/');
  const std::size_t slash = text.rfind('/');
  if (slash == std::string::npos) return {};
  text.resize(slash);
  return text;
}

std::string executableFolder() {
#ifdef __linux__
  // The link names the executable itself, links and relative paths
  // resolved, in the bytes the system uses.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && self.is_absolute()) {
    // At the root the folder is empty, and the data files are "/Baza.bzk"...
    const std::string folder = self.parent_path().string();
    return folder == "/" ? std::string() : folder;
  }
#endif
  return ".";
}

}  // namespace zorvan
