#include "app/tui/path_prompt.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/common/launch_path.h"
#include "app/tui/key_table.h"
#include "app/tui/line_keys.h"
#include "text/cp1251.h"

namespace zorvan::tui {
namespace {

constexpr char kUnmappableInPath = '\x98';

// The launch directive holds "_ZAPYSK_" and the path within one phrase.
constexpr std::size_t kMaxPathLength = kMaxPhraseBytes - 8;

enum class PromptAction { cancel, confirm };

constexpr std::array<KeyBinding<PromptAction>, 4> kPromptKeys = {{
    {characterName(kEscape), PromptAction::cancel},
    {characterName(U'\r'), PromptAction::confirm},
    {characterName(U'\n'), PromptAction::confirm},
    {functionName(kKeyEnter), PromptAction::confirm},
}};

// The path box's text as UTF-8, a character without a Windows-1251 byte as
// U+FFFD.
std::string pathUtf8(std::string_view typed) {
  std::string utf8;
  for (char byte : typed) {
    utf8 += byte == kUnmappableInPath ? std::string("\xEF\xBF\xBD") : cp1251ToUtf8({&byte, 1});
  }
  return utf8;
}

// A path typed in the box (UTF-8), made absolute as a file dialog returns it.
std::string absolutePath(const std::string& typed) {
  if (typed.starts_with("/")) return typed;
  if (typed == "~" || typed.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    if (home != nullptr) return home + typed.substr(1);
  }
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) return typed;
  return here.string() + "/" + typed;
}

}  // namespace

PathPrompt::PathPrompt(EventPump* pump, Controller* below)
    : pump_(pump), below_(below), answer_(kMaxPathLength) {}

void PathPrompt::onKey(const KeyEvent& key) {
  if (pump_->pasting()) {
    pump_->setDirty();
    pasteIntoLine(&answer_, key, kUnmappableInPath, &pump_->pastedLine());
    return;
  }
  const std::optional<PromptAction> action = actionFor<PromptAction>(kPromptKeys, key);
  if (action == PromptAction::cancel) {
    if (pump_->io().escapeIsAlone()) done_ = true;
    return;
  }
  // While the screen is too small to show the box, only Escape acts.
  if (!pump_->screenFits()) return;
  if (action == PromptAction::confirm) {
    if (answer_.text().empty()) return;
    const std::string path = absolutePath(pathUtf8(answer_.text()));
    if (!isStorableLaunchPath(path)) {
      pump_->setNotice(utf8ToCp1251(kUnstorablePathMessage));
      choice_ = {FileChoice::Outcome::refused, {}};
    } else {
      choice_ = {FileChoice::Outcome::chosen, utf8ToCp1251(path)};
    }
    done_ = true;
    return;
  }
  if (editLine(&answer_, key, kUnmappableInPath)) pump_->setDirty();
}

}  // namespace zorvan::tui
