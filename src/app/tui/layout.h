// Where each part of the terminal screen goes, for a given terminal size:
// the menu bar on top, the bordered conversation pane, the status line, the
// input line and the line of key hints at the bottom, and the boxes of
// dropped-down menus.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/tui/menu_navigator.h"
#include "dialogue/menu.h"

namespace zorvan::tui {

// The smallest terminal the layout fits; a smaller one gets a notice instead.
inline constexpr int kMinRows = 8;
inline constexpr int kMinColumns = 40;

struct ScreenLayout {
  int rows = 0;
  int columns = 0;
  int menuRow = 0;
  // The pane's frame: its top and bottom border rows; it spans every column.
  int paneTop = 0;
  int paneBottom = 0;
  int statusRow = 0;
  int inputRow = 0;
  int hintRow = 0;

  int paneInnerRows() const { return paneBottom - paneTop - 1; }
  int paneInnerColumns() const { return columns - 2; }
};

// The notice a terminal smaller than the layout gets: what is wrong and the
// smallest size that works, wrapped at blanks into `columns`, the longest
// wording whose lines fit in `rows`; the shortest, cut, when none does.
std::vector<std::wstring> tooSmallNotice(int rows, int columns);

// Nothing when the terminal is smaller than kMinRows x kMinColumns.
std::optional<ScreenLayout> layoutScreen(int rows, int columns);

// One item of the menu bar: its first column and how many columns it takes,
// a blank on each side of its text included. An item with no text is a gap.
struct BarSlot {
  int column = 0;
  int width = 0;
};
std::vector<BarSlot> menuBarSlots(const std::vector<MenuItem>& bar);

// A dropped-down menu: its frame and the columns its item texts may use. A
// menu taller than the screen shows a window of its items, firstItem on the
// row under the top border; the rest scroll into view with the highlight.
struct MenuBox {
  int top = 0;
  int left = 0;
  int height = 0;  // the frame included
  int width = 0;   // the frame included
  std::size_t firstItem = 0;

  int itemRows() const { return height - 2; }
  // Whether items are hidden above the window, or below it.
  bool moreAbove() const { return firstItem > 0; }
  bool moreBelow(std::size_t itemCount) const {
    return firstItem + static_cast<std::size_t>(itemRows()) < itemCount;
  }
};

// Text shown for a menu item; an item that opens a submenu gets an arrow,
// and one with a key of its own ("F4") shows the key at the right. In
// display columns, which equal characters here.
int menuItemColumns(const MenuItem& item);

// The boxes of the menus the navigator has dropped down, outermost first,
// each kept inside the screen: a submenu opens to the right of its item, or
// as far right as the screen allows. rows is the height they may use; a menu
// with more items than fit below the bar scrolls, its highlighted item
// always in view.
std::vector<MenuBox> dropDownBoxes(const MenuNavigator& menu, const std::vector<MenuItem>& bar,
                                   int rows, int columns);

// What a mouse click at row, column lands on, the open menus first.
struct MenuHit {
  enum class Place {
    outside,  // neither the bar nor an open menu
    bar,      // a named item of the bar: index
    frame,    // the frame of an open menu
    item,     // item index of the dropped-down menu at depth
  };
  Place place = Place::outside;
  std::size_t index = 0;
  std::size_t depth = 0;
};
MenuHit hitMenu(const MenuNavigator& menu, const std::vector<MenuItem>& bar, int rows, int columns,
                int row, int column);

}  // namespace zorvan::tui
