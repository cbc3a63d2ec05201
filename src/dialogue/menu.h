// The menu bar of the dialog and the identifiers of its commands, shared by
// every front end so that each only routes an item to CZorvanDlg::onCommand.
// Three items are the front end's own: «Править базу...», «Почему такой
// ответ?» and «Чему научить?» open a view of the front end (over the logic
// below it), so a front end takes kCommandEditBase, kCommandWhy and
// kCommandWhatToTeach itself.
#pragma once

#include <string_view>
#include <vector>

#include "state/chat_state.h"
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
  kCommandEditBase = 32791,  // «Править базу...»: the knowledge editor
  kCommandWhy = 32793,       // «Почему такой ответ?»
  kCommandSureAnswersOnly = 32795,
  kCommandRussianTime = 32797,
  kCommandLearnAtOnce = 32799,      // «Учиться в разговоре»: «сразу»
  kCommandLearnWithReview = 32801,  // «с проверкой»
  kCommandLearnNever = 32803,       // «нет»
  kCommandWhatToTeach = 32805,      // «Чему научить?»: a view of the front end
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

// The key that gives command without the menu, as the menu shows it ("F4");
// empty for none. Every front end binds the same key.
std::string_view menuShortcut(int command);

// Whether the checkable item of this command shows its check mark now.
bool menuItemChecked(const ChatState& state, int command);

}  // namespace zorvan
