// The menu bar of the dialog and the identifiers of its commands, shared by
// every front end so that each only routes an item to CZorvanDlg::onCommand.
#pragma once

#include <string_view>
#include <vector>

#include "core/chat_state.h"
#include "text/cp1251.h"

namespace zorvan {

using namespace zorvan::literals;

enum CommandId : int {
  kCommandSay = 1001,  // the hidden default button "Сказать": Enter in the input box
  kCommandInsertTime = 32772,
  kCommandInsertExit = 32773,
  kCommandReorder = 32774,
  kCommandEmptyItem = 32775,  // the empty menu-bar item: does nothing
  kCommandLastPhrase = 32777,
  kCommandForget = 32781,
  kCommandInsertFolder = 32783,
  kCommandInsertLaunch = 32785,
  kCommandLearningMode = 32787,
  kCommandUnderstandSimilar = 32789,
};

struct MenuItem {
  std::string_view text;  // Windows-1251
  int command = 0;        // 0 for a menu or a submenu
  std::vector<MenuItem> items;
  // Shown with a check mark while the setting it switches is on.
  bool checkable = false;
};

// The menu bar, left to right: "Управление", the empty item, "Редактор".
const std::vector<MenuItem>& menuBar();

// Whether the checkable item of this command shows its check mark now.
bool menuItemChecked(const ChatState& state, int command);

}  // namespace zorvan
