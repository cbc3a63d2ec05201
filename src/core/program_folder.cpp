#include "core/program_folder.h"

#include <algorithm>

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

}  // namespace zorvan
