#include "text/write_faults.h"

#include <optional>

namespace zorvan {
namespace {
std::optional<std::size_t> g_budget;
}

void failWritesAfterBytes(std::size_t budget) { g_budget = budget; }
void clearWriteFaults() { g_budget.reset(); }

bool writeBytes(std::FILE* file, std::string_view data) {
  std::string_view allowed = data;
  if (g_budget) {
    if (*g_budget < data.size()) allowed = data.substr(0, *g_budget);
    *g_budget -= allowed.size();
  }
  if (!allowed.empty() && std::fwrite(allowed.data(), 1, allowed.size(), file) != allowed.size()) {
    return false;
  }
  return allowed.size() == data.size();
}

}  // namespace zorvan
