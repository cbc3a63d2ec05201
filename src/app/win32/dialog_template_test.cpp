// The Windows window's dialog template holds the window's design in its own
// language; it must say what the design the other windows lay out says.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/window_layout.h"

namespace zorvan {
namespace {

// The last four numbers of the template line that names what: a dialog's
// or a control's "x, y, width, height".
std::optional<std::vector<int>> numbersOf(const std::string& templateText,
                                          const std::string& what) {
  std::istringstream lines(templateText);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(what);
    if (at == std::string::npos || line.starts_with("//")) continue;
    // The fields after the name and after the last quoted text.
    const std::size_t quote = line.rfind('"');
    const std::size_t from =
        std::max(at + what.size(), quote == std::string::npos ? std::size_t{0} : quote + 1);
    const std::string rest = line.substr(from);
    std::vector<int> numbers;
    std::istringstream fields(rest);
    for (std::string field; std::getline(fields, field, ',');) {
      try {
        numbers.push_back(std::stoi(field));
      } catch (const std::exception&) {
        numbers.clear();
      }
    }
    if (numbers.size() >= 4) return std::vector<int>(numbers.end() - 4, numbers.end());
  }
  return std::nullopt;
}

TEST(DialogTemplate, TheMainDialogIsTheDesign) {
  std::ifstream file(ZORVAN_RC_FILE, std::ios::binary);
  ASSERT_TRUE(file) << ZORVAN_RC_FILE;
  std::ostringstream text;
  text << file.rdbuf();
  const WindowDesign& design = kDesignInDialogUnits;
  const struct {
    const char* what;
    Rect rect;
  } cases[] = {
      {"IDD_ZORVAN DIALOGEX", {0, 0, design.clientWidth, design.clientHeight}},
      {"IDC_PANE,", design.pane},
      {"IDC_STATUS,", design.status},
      {"IDC_INPUT,", design.input},
      {"IDC_SAY,", kSayButtonInDialogUnits},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::vector<int>> numbers = numbersOf(text.str(), c.what);
    ASSERT_TRUE(numbers.has_value());
    EXPECT_EQ((Rect{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]}), c.rect);
  }
}

}  // namespace
}  // namespace zorvan
