/*
 * Turns key presses and mouse presses into calls on the menu state that menu_ points to. A key is
 * looked up in a table whose first match decides; a press is first located against the layout for
 * the current screen size. Both paths return the chosen command's number, or 0 when the menu only
 * moved, opened or closed.
 */
#include "app/tui/menu_controller.h"

#include <array>

#include "app/tui/key_table.h"
#include "app/tui/layout.h"
#include "dialogue/menu.h"

namespace zorvan::tui {
namespace {

// Closing the menu is no key of the navigator's own.
enum class MenuAction { close, navigate };

struct MenuBinding {
  KeyName key;
  MenuAction action;
  // Closing rows leave this at its default, since onKey returns before reading it.
  MenuKey navigatorKey = MenuKey::enter;
};

constexpr std::array<MenuBinding, 10> kMenuKeys = {{
    {functionName(functionKey(9)), MenuAction::close},
    {functionName(functionKey(10)), MenuAction::close},
    {characterName(U'\r'), MenuAction::navigate, MenuKey::enter},
    {characterName(U'\n'), MenuAction::navigate, MenuKey::enter},
    {functionName(kKeyEnter), MenuAction::navigate, MenuKey::enter},
    {characterName(kEscape), MenuAction::navigate, MenuKey::escape},
    {functionName(kKeyLeft), MenuAction::navigate, MenuKey::left},
    {functionName(kKeyRight), MenuAction::navigate, MenuKey::right},
    {functionName(kKeyUp), MenuAction::navigate, MenuKey::up},
    {functionName(kKeyDown), MenuAction::navigate, MenuKey::down},
}};

}  // namespace

bool MenuController::opensMenu(const KeyEvent& key) {
  return isFunction(key, functionKey(9)) || isFunction(key, functionKey(10));
}

int MenuController::onKey(const KeyEvent& key, TerminalIo& io) {
  for (const MenuBinding& binding : kMenuKeys) {
    if (!binding.key.matches(key)) continue;
    if (binding.action == MenuAction::close) {
      menu_->close();
      return 0;
    }
    // An Escape that io reports as not alone is dropped, so the menu keeps its state instead of
    // closing a level.
    if (binding.navigatorKey == MenuKey::escape && !io.escapeIsAlone()) return 0;
    return menu_->press(binding.navigatorKey);
  }
  // A key outside the table also gives 0, just like one that moved the highlight.
  return 0;
}

std::optional<int> MenuController::onPress(const MouseEvent& mouse, int rows, int columns) {
  const std::optional<ScreenLayout> layout = layoutScreen(rows, columns);
  if (!layout) return std::nullopt;
  const MenuHit hit =
      hitMenu(*menu_, menuBar(), layout->hintRow, layout->columns, mouse.row, mouse.column);
  switch (hit.place) {
    case MenuHit::Place::bar:
      // Pressing the bar item that is already active closes the menu, even when only the bar is
      // active with nothing dropped down.
      if (menu_->isOpen() && menu_->barIndex() == hit.index) {
        menu_->close();
      } else {
        menu_->openAt(hit.index);
      }
      return 0;
    case MenuHit::Place::item:
      return menu_->choose(hit.depth, hit.index);
    // The frame belongs to the menu, so a press on it leaves the menu open.
    case MenuHit::Place::frame:
      return std::nullopt;
    case MenuHit::Place::outside:
      // With the menu closed, nullopt tells the caller that the press did nothing here.
      if (!menu_->isOpen()) return std::nullopt;
      menu_->close();
      return 0;
  }
  return std::nullopt;
}

}  // namespace zorvan::tui
