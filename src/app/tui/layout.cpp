#include "app/tui/layout.h"

#include <algorithm>

namespace zorvan::tui {
namespace {

// Columns of the empty item of the bar, which shows as a gap.
constexpr int kGapColumns = 3;
// An arrow and a blank after the text of an item that opens a submenu.
constexpr int kSubmenuMarkColumns = 2;

}  // namespace

std::optional<ScreenLayout> layoutScreen(int rows, int columns) {
  if (rows < kMinRows || columns < kMinColumns) return std::nullopt;
  ScreenLayout layout;
  layout.rows = rows;
  layout.columns = columns;
  layout.menuRow = 0;
  layout.paneTop = 1;
  layout.hintRow = rows - 1;
  layout.inputRow = rows - 2;
  layout.statusRow = rows - 3;
  layout.paneBottom = rows - 4;
  return layout;
}

std::vector<BarSlot> menuBarSlots(const std::vector<MenuItem>& bar) {
  std::vector<BarSlot> slots;
  int column = 1;
  for (const MenuItem& item : bar) {
    const int width = item.text.empty() ? kGapColumns : static_cast<int>(item.text.size()) + 2;
    slots.push_back({column, width});
    column += width;
  }
  return slots;
}

int menuItemColumns(const MenuItem& item) {
  return static_cast<int>(item.text.size()) + (item.items.empty() ? 0 : kSubmenuMarkColumns);
}

std::vector<MenuBox> dropDownBoxes(const MenuNavigator& menu, const std::vector<MenuItem>& bar,
                                   int rows, int columns) {
  std::vector<MenuBox> boxes;
  if (!menu.isOpen()) return boxes;
  const std::vector<BarSlot> slots = menuBarSlots(bar);
  const std::vector<std::size_t>& levels = menu.openLevels();
  for (std::size_t depth = 0; depth < levels.size(); ++depth) {
    const std::vector<MenuItem>& items = menu.levelItems(depth);
    int textColumns = 0;
    for (const MenuItem& item : items) textColumns = std::max(textColumns, menuItemColumns(item));
    MenuBox box;
    box.height = static_cast<int>(items.size()) + 2;
    box.width = std::min(textColumns + 4, columns);
    if (depth == 0) {
      box.top = 1;
      box.left = slots[menu.barIndex()].column - 1;
    } else {
      const MenuBox& parent = boxes.back();
      box.top = parent.top + static_cast<int>(levels[depth - 1]);
      box.left = parent.left + parent.width - 1;
    }
    box.left = std::max(0, std::min(box.left, columns - box.width));
    box.top = std::max(0, std::min(box.top, rows - box.height));
    boxes.push_back(box);
  }
  return boxes;
}

MenuHit hitMenu(const MenuNavigator& menu, const std::vector<MenuItem>& bar, int rows, int columns,
                int row, int column) {
  MenuHit hit;
  const std::vector<MenuBox> boxes = dropDownBoxes(menu, bar, rows, columns);
  // The innermost menu is drawn last, over the others.
  for (std::size_t depth = boxes.size(); depth-- > 0;) {
    const MenuBox& box = boxes[depth];
    const bool inside = row >= box.top && row < box.top + box.height && column >= box.left &&
                        column < box.left + box.width;
    if (!inside) continue;
    const bool onFrame = row == box.top || row == box.top + box.height - 1 || column == box.left ||
                         column == box.left + box.width - 1;
    if (onFrame) {
      hit.place = MenuHit::Place::frame;
    } else {
      hit.place = MenuHit::Place::item;
      hit.depth = depth;
      hit.index = static_cast<std::size_t>(row - box.top - 1);
    }
    return hit;
  }
  if (row != 0) return hit;
  const std::vector<BarSlot> slots = menuBarSlots(bar);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (bar[i].text.empty()) continue;
    if (column >= slots[i].column && column < slots[i].column + slots[i].width) {
      hit.place = MenuHit::Place::bar;
      hit.index = i;
    }
  }
  return hit;
}

}  // namespace zorvan::tui
