// Keyboard navigation of the menu bar, without drawing: which top menu is
// highlighted, which menus have dropped down and which item each highlights.
// Items with empty text on the bar are gaps: shown, never highlighted.
#pragma once

#include <cstddef>
#include <vector>

#include "dialogue/menu.h"

namespace zorvan::tui {

enum class MenuKey { left, right, up, down, enter, escape };

class MenuNavigator {
 public:
  // bar must outlive the navigator.
  explicit MenuNavigator(const std::vector<MenuItem>& bar) : bar_(&bar) {}

  bool isOpen() const { return open_; }
  // Activates the bar on its first menu, dropped down with its first item
  // highlighted.
  void open();
  void close();
  // Activates the bar on item barIndex (a named one), dropped down.
  void openAt(std::size_t barIndex);
  // Chooses item `index` of the dropped-down menu at `depth` (a click): an
  // item with a submenu drops it down; otherwise returns its command and
  // closes. Out of range, nothing happens and 0 is returned.
  int choose(std::size_t depth, std::size_t index);

  // Handles one key while the menu is open. Returns the command chosen (the
  // menu is then closed), or 0.
  int press(MenuKey key);

  // The highlighted item of the bar.
  std::size_t barIndex() const { return bar_index_; }
  // One entry per dropped-down menu, outermost first: the index of the item
  // it highlights. Empty while only the bar is active.
  const std::vector<std::size_t>& openLevels() const { return levels_; }
  // The items of the menu that level `depth` of openLevels() shows.
  const std::vector<MenuItem>& levelItems(std::size_t depth) const;

 private:
  const MenuItem& highlighted() const;
  void moveAcrossBar(bool forward);

  const std::vector<MenuItem>* bar_;
  bool open_ = false;
  std::size_t bar_index_ = 0;
  std::vector<std::size_t> levels_;
};

}  // namespace zorvan::tui
