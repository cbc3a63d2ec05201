#include "app/tui/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/menu.h"

namespace zorvan::tui {
namespace {

TEST(Layout, TooSmallATerminalGetsNoLayout) {
  EXPECT_FALSE(layoutScreen(kMinRows - 1, 80));
  EXPECT_FALSE(layoutScreen(24, kMinColumns - 1));
  EXPECT_FALSE(layoutScreen(0, 0));
  ASSERT_TRUE(layoutScreen(kMinRows, kMinColumns));
}

TEST(Layout, TooSmallNoticeFitsAndNamesTheSmallestSize) {
  static const struct {
    int rows;
    int columns;
    std::vector<std::wstring> lines;
  } cases[] = {
      {3, 10, {L"Мало", L"места:", L"нужно 40×8"}},
      {6,
       20,
       {L"Окно терминала", L"слишком мало. Нужно", L"не меньше 40×8", L"(столбцов × строк)."}},
      {7, 39, {L"Окно терминала слишком мало. Нужно не", L"меньше 40×8 (столбцов × строк)."}},
      {1, 10, {L"Нужно 40×8"}},
      {1, 5, {L"Нужно"}},  // below every wording: cut to what fits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    EXPECT_EQ(tooSmallNotice(c.rows, c.columns), c.lines);
  }
  for (int rows = 3; rows < kMinRows; ++rows) {
    for (int columns = 10; columns < 100; ++columns) {
      const std::vector<std::wstring> lines = tooSmallNotice(rows, columns);
      ASSERT_LE(static_cast<int>(lines.size()), rows);
      std::wstring joined;
      for (const std::wstring& line : lines) {
        ASSERT_LE(static_cast<int>(line.size()), columns);
        joined += line + L" ";
      }
      ASSERT_NE(joined.find(L"40×8"), std::wstring::npos) << rows << "x" << columns;
    }
  }
}

TEST(Layout, StacksMenuPaneStatusInputAndHints) {
  for (int rows : {kMinRows, 24, 60}) {
    SCOPED_TRACE(rows);
    const std::optional<ScreenLayout> layout = layoutScreen(rows, 80);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->menuRow, 0);
    EXPECT_EQ(layout->paneTop, 1);
    EXPECT_EQ(layout->statusRow, layout->paneBottom + 1);
    EXPECT_EQ(layout->inputRow, layout->statusRow + 1);
    EXPECT_EQ(layout->hintRow, layout->inputRow + 1);
    EXPECT_EQ(layout->hintRow, rows - 1);
    EXPECT_GE(layout->paneInnerRows(), 1);
    EXPECT_EQ(layout->paneInnerColumns(), 78);
  }
}

TEST(Layout, BarItemsFollowEachOtherWithTheEmptyItemAsAGap) {
  const std::vector<BarSlot> slots = menuBarSlots(menuBar());
  ASSERT_EQ(slots.size(), menuBar().size());
  for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
    EXPECT_EQ(slots[i].column + slots[i].width, slots[i + 1].column);
    EXPECT_GT(slots[i].width, 0);
  }
  EXPECT_EQ(slots[0].width, static_cast<int>(menuBar()[0].text.size()) + 2);
}

// Whatever is dropped down, on any terminal the layout fits, every menu box
// lies inside the screen and is wide enough for its items where it can be.
TEST(Layout, MenuBoxesStayOnScreen) {
  const std::string paths[] = {"", "N", "NU", "R", "X", "D", "U", "UU", "UUN", "UUNU", "LU"};
  for (int rows = kMinRows; rows <= 30; rows += 3) {
    for (int columns = kMinColumns; columns <= 130; columns += 5) {
      for (const std::string& keys : paths) {
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns) + " " + keys);
        MenuNavigator menu(menuBar());
        menu.open();
        for (char key : keys) {
          menu.press(key == 'N'   ? MenuKey::enter
                     : key == 'U' ? MenuKey::up
                     : key == 'R' ? MenuKey::right
                     : key == 'D' ? MenuKey::down
                                  : MenuKey::escape);
        }
        const std::vector<MenuBox> boxes = dropDownBoxes(menu, menuBar(), rows, columns);
        ASSERT_EQ(boxes.size(), menu.openLevels().size());
        for (std::size_t depth = 0; depth < boxes.size(); ++depth) {
          const MenuBox& box = boxes[depth];
          EXPECT_GE(box.top, 0);
          EXPECT_GE(box.left, 0);
          EXPECT_LE(box.top + box.height, rows);
          EXPECT_LE(box.left + box.width, columns);
          for (const MenuItem& item : menu.levelItems(depth)) {
            if (menuItemColumns(item) + 4 <= columns) {
              EXPECT_GE(box.width, menuItemColumns(item) + 4);
            }
          }
        }
        for (std::size_t depth = 0; depth < boxes.size(); ++depth) {
          // At least one item shows, the highlighted one among those shown,
          // and no row of the box is left empty.
          const MenuBox& box = boxes[depth];
          const std::size_t lit = menu.openLevels()[depth];
          EXPECT_GE(box.itemRows(), 1);
          EXPECT_LE(box.firstItem, lit);
          EXPECT_LT(lit, box.firstItem + static_cast<std::size_t>(box.itemRows()));
          EXPECT_LE(box.firstItem + static_cast<std::size_t>(box.itemRows()),
                    menu.levelItems(depth).size());
        }
        if (boxes.size() == 2) {
          // The submenu's first item sits on the row of the item that opened
          // it, or as low as the screen allows.
          const int itemRow =
              boxes[0].top + 1 + static_cast<int>(menu.openLevels()[0] - boxes[0].firstItem);
          EXPECT_EQ(boxes[1].top + 1, std::min(itemRow, rows - boxes[1].height + 1));
        }
      }
    }
  }
}

// Clicks on the bar, on the items of both menu levels, on a frame and
// elsewhere, on an 80x24 screen whose menus end above the hint line.
TEST(Layout, ClicksLandOnWhatIsDrawnThere) {
  const int rows = 23;
  const int columns = 80;
  const std::vector<BarSlot> slots = menuBarSlots(menuBar());
  using Place = MenuHit::Place;

  MenuNavigator closed(menuBar());
  EXPECT_EQ(hitMenu(closed, menuBar(), rows, columns, 0, slots[0].column).place, Place::bar);
  const MenuHit editor = hitMenu(closed, menuBar(), rows, columns, 0, slots[2].column + 3);
  EXPECT_EQ(editor.place, Place::bar);
  EXPECT_EQ(editor.index, 2u);
  EXPECT_EQ(hitMenu(closed, menuBar(), rows, columns, 0, slots[1].column).place, Place::outside)
      << "the empty item is a gap";
  EXPECT_EQ(hitMenu(closed, menuBar(), rows, columns, 0, 0).place, Place::outside);
  EXPECT_EQ(hitMenu(closed, menuBar(), rows, columns, 2, slots[0].column).place, Place::outside);

  MenuNavigator menu(menuBar());
  menu.open();
  menu.press(MenuKey::enter);  // "Вставить команду" drops its submenu down
  const std::vector<MenuBox> boxes = dropDownBoxes(menu, menuBar(), rows, columns);
  ASSERT_EQ(boxes.size(), 2u);
  for (std::size_t depth = 0; depth < 2; ++depth) {
    for (std::size_t i = 0; i < menu.levelItems(depth).size(); ++i) {
      SCOPED_TRACE(std::to_string(depth) + " " + std::to_string(i));
      // The outer menu's items hidden under the submenu are not hit there.
      const int column = depth == 0 ? boxes[0].left + 1 : boxes[1].left + boxes[1].width - 2;
      const MenuHit hit = hitMenu(menu, menuBar(), rows, columns,
                                  boxes[depth].top + 1 + static_cast<int>(i), column);
      EXPECT_EQ(hit.place, Place::item);
      EXPECT_EQ(hit.depth, depth);
      EXPECT_EQ(hit.index, i);
    }
  }
  EXPECT_EQ(hitMenu(menu, menuBar(), rows, columns, boxes[0].top, boxes[0].left + 2).place,
            Place::frame);
  EXPECT_EQ(
      hitMenu(menu, menuBar(), rows, columns, boxes[1].top + boxes[1].height - 1, boxes[1].left + 2)
          .place,
      Place::frame);
  EXPECT_EQ(hitMenu(menu, menuBar(), rows, columns, 15, 70).place, Place::outside);
}

// On a screen too low for «Управление», a click lands on the item drawn on
// that row of the scrolled box, not on the one that would be there unscrolled.
TEST(Layout, ClicksOnAScrolledMenuLandOnTheItemShown) {
  const int rows = kMinRows - 1;  // the menus end above the hint line
  const int columns = kMinColumns;
  MenuNavigator menu(menuBar());
  menu.open();
  menu.press(MenuKey::up);  // round to the last item
  const std::vector<MenuBox> boxes = dropDownBoxes(menu, menuBar(), rows, columns);
  ASSERT_EQ(boxes.size(), 1u);
  const std::size_t count = menu.levelItems(0).size();
  ASSERT_LT(static_cast<std::size_t>(boxes[0].itemRows()), count);
  for (int i = 0; i < boxes[0].itemRows(); ++i) {
    SCOPED_TRACE(i);
    const MenuHit hit = hitMenu(menu, menuBar(), rows, columns, boxes[0].top + 1 + i, 3);
    EXPECT_EQ(hit.place, MenuHit::Place::item);
    EXPECT_EQ(hit.index, count - static_cast<std::size_t>(boxes[0].itemRows() - i));
  }
}

}  // namespace
}  // namespace zorvan::tui
