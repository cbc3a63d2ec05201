/*
 * Computes screen geometry from the terminal size and the menu state, drawing nothing and keeping
 * nothing between calls. Bar slots give the first dropped-down box its left edge, and each box
 * places the next deeper one. Hit testing rebuilds the same boxes, so a click matches the screen
 * only when it gets the same rows and columns as the drawing did. Positions count from 0.
 */
#include "app/tui/layout.h"

#include <algorithm>

namespace zorvan::tui {
namespace {

// Columns of the empty item of the bar, which shows as a gap.
constexpr int kGapColumns = 3;
// An arrow and a blank after the text of an item that opens a submenu.
constexpr int kSubmenuMarkColumns = 2;
// Blanks between an item's text and its key at the right.
constexpr int kShortcutGapColumns = 2;

// text wrapped into lines of at most width characters at its blanks; a word
// longer than a line is cut.
std::vector<std::wstring> wrapWords(std::wstring_view text, std::size_t width) {
  std::vector<std::wstring> lines;
  std::wstring line;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without another blank find returns npos, which min turns into the end of the text. Two
    // blanks in a row yield an empty word that adds nothing, so runs of blanks shrink to one.
    const std::size_t end = std::min(text.find(L' ', at), text.size());
    std::wstring_view word = text.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      const std::size_t needed = (line.empty() ? 0 : 1) + word.size();
      if (line.size() + needed <= width) {
        if (!line.empty()) line += L' ';
        line += word;
        word = {};
      } else if (!line.empty()) {
        // The word is kept and tried again on the now empty line; clear is needed because a
        // moved-from string has unspecified contents.
        lines.push_back(std::move(line));
        line.clear();
      } else {
        // Reached only with an empty line, so the word alone is too long. Width must be at least
        // 1, or nothing would be removed and the loop would not end.
        lines.emplace_back(word.substr(0, width));
        word.remove_prefix(std::min(width, word.size()));
      }
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

std::vector<std::wstring> tooSmallNotice(int rows, int columns) {
  const std::wstring size = std::to_wstring(kMinColumns) + L"×" + std::to_wstring(kMinRows);
  // Longest first, since the first wording that fits is taken.
  const std::wstring wordings[] = {
      L"Окно терминала слишком мало. Нужно не меньше " + size + L" (столбцов × строк).",
      L"Окно терминала слишком мало: нужно не меньше " + size,
      L"Мало места: нужно " + size,
      L"Нужно " + size,
  };
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  for (const std::wstring& wording : wordings) {
    std::vector<std::wstring> lines = wrapWords(wording, width);
    if (static_cast<int>(lines.size()) <= rows) return lines;
  }
  std::vector<std::wstring> lines = wrapWords(wordings[std::size(wordings) - 1], width);
  lines.resize(static_cast<std::size_t>(std::max(rows, 1)));
  return lines;
}

std::optional<ScreenLayout> layoutScreen(int rows, int columns) {
  if (rows < kMinRows || columns < kMinColumns) return std::nullopt;
  ScreenLayout layout;
  layout.rows = rows;
  layout.columns = columns;
  layout.menuRow = 0;
  layout.paneTop = 1;
  // Counted up from the bottom, so the pane takes what is left: with 8 rows it spans rows 1 to 4,
  // two of them inside the frame.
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
  const std::string_view shortcut = menuShortcut(item.command);
  return static_cast<int>(item.text.size()) + (item.items.empty() ? 0 : kSubmenuMarkColumns) +
         (shortcut.empty() ? 0 : kShortcutGapColumns + static_cast<int>(shortcut.size()));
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
    // Below the bar, and at least one item between the borders.
    const int roomRows = std::max(rows - 1, 3);
    // Two borders plus the items, cut to the room: with rows 7 and 10 items the height is 6,
    // showing 4.
    box.height = std::min(static_cast<int>(items.size()) + 2, roomRows);
    box.width = std::min(textColumns + 4, columns);
    const auto shownItems = static_cast<std::size_t>(box.itemRows());
    // A highlight past the window becomes its last row: item 9 with 4 rows shown gives firstItem 9
    // + 1 - 4 = 6.
    if (levels[depth] >= shownItems) box.firstItem = levels[depth] + 1 - shownItems;
    if (depth == 0) {
      box.top = 1;
      box.left = slots[menu.barIndex()].column - 1;
    } else {
      const MenuBox& parent = boxes.back();
      // The opening item lies one row below this value, so the submenu's top border goes just
      // above it and its first item level with it. The boxes share the column of the parent's
      // right border.
      box.top = parent.top + static_cast<int>(levels[depth - 1] - parent.firstItem);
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
      // The first item row is top + 1: with top 1 and firstItem 6, a click on row 3 is item 6 + 3
      // - 1 - 1 = 7.
      hit.index = box.firstItem + static_cast<std::size_t>(row - box.top - 1);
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
