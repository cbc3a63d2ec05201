// The menu bar's keys and clicks while the conversation is on screen: the
// menu drops down, moves and chooses by its key table or the mouse; the
// command chosen goes back to the window to run.
#pragma once

#include <optional>

#include "app/tui/keys.h"
#include "app/tui/menu_navigator.h"
#include "app/tui/terminal_io.h"

namespace zorvan::tui {

class MenuController {
 public:
  // menu must outlive the controller.
  explicit MenuController(MenuNavigator* menu) : menu_(menu) {}

  // F9 and F10, which open the menu and close it again.
  static bool opensMenu(const KeyEvent& key);

  // A key while the menu is open; Escape is asked of io whether it came
  // alone. The command chosen (the menu is then closed), or 0.
  int onKey(const KeyEvent& key, TerminalIo& io);
  // A press of the left button on a screen of this size: the bar's items
  // drop their menus down and close them, an item chooses its command, a
  // press elsewhere closes the menu. Nothing when the press changed
  // nothing; else the command chosen, or 0.
  std::optional<int> onPress(const MouseEvent& mouse, int rows, int columns);

 private:
  MenuNavigator* menu_;
};

}  // namespace zorvan::tui
