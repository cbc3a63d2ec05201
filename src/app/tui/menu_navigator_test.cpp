#include "app/tui/menu_navigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/menu.h"

namespace zorvan::tui {
namespace {

// Presses keys written as letters: L R U D for the arrows, N for Enter, X for
// Escape. Returns the last command chosen, or 0.
int press(MenuNavigator* menu, const std::string& keys) {
  int chosen = 0;
  for (char key : keys) {
    MenuKey k = MenuKey::escape;
    switch (key) {
      case 'L':
        k = MenuKey::left;
        break;
      case 'R':
        k = MenuKey::right;
        break;
      case 'U':
        k = MenuKey::up;
        break;
      case 'D':
        k = MenuKey::down;
        break;
      case 'N':
        k = MenuKey::enter;
        break;
      default:
        k = MenuKey::escape;
    }
    const int command = menu->press(k);
    if (command != 0) chosen = command;
  }
  return chosen;
}

std::string barText(const MenuNavigator& menu) {
  return std::string(menuBar()[menu.barIndex()].text);
}

TEST(MenuNavigator, OpensOnTheFirstMenuWithItsFirstItem) {
  MenuNavigator menu(menuBar());
  EXPECT_FALSE(menu.isOpen());
  menu.open();
  ASSERT_TRUE(menu.isOpen());
  EXPECT_EQ(barText(menu), std::string("Управление"_cp));
  EXPECT_EQ(menu.openLevels(), std::vector<std::size_t>{0});
  EXPECT_EQ(menu.levelItems(0)[0].text, "Вставить команду"_cp);
}

// Every command of the menu bar is reached by the keys people would press,
// and choosing it closes the menu.
TEST(MenuNavigator, ReachesEveryCommand) {
  struct Case {
    const char* keys;
    int command;
  };
  static const Case kCases[] = {
      {"NN", kCommandInsertTime},
      {"RN", kCommandInsertTime},  // Right opens the submenu as Enter does
      {"NDN", kCommandInsertExit},
      {"NDDN", kCommandInsertFolder},
      {"NUN", kCommandInsertLaunch},  // Up wraps to the last item
      {"DN", kCommandLastPhrase},
      {"DDN", kCommandReorder},
      {"DDDN", kCommandLearningMode},
      {"DDDDN", kCommandUnderstandSimilar},
      {"DDDDDN", kCommandSureAnswersOnly},
      {"DDDDDDN", 0},  // «Учиться в разговоре» drops its submenu down
      {"DDDDDDNN", kCommandLearnAtOnce},
      {"DDDDDDNDN", kCommandLearnWithReview},
      {"DDDDDDRUN", kCommandLearnNever},
      {"UN", kCommandRussianTime},
      {"UUUN", kCommandSureAnswersOnly},
      {"UUUUN", kCommandUnderstandSimilar},
      {"DDDDDDDDDN", kCommandLastPhrase},  // Down wraps to the first item
      {"RN", kCommandInsertTime},
      {"LN", kCommandForget},  // Left from the first menu wraps to the last, over the gap
      {"LUN", kCommandWhatToTeach},
      {"LUUN", kCommandWhy},
      {"NRN", kCommandForget},  // Right on a command item of a submenu goes to the next menu
      {"NLRRN", kCommandForget},
      {"XRDN", kCommandForget},  // on the bar alone, Down drops the menu down
      {"XXF", 0},                // a second Escape has left the menu
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    MenuNavigator menu(menuBar());
    menu.open();
    EXPECT_EQ(press(&menu, c.keys), c.command);
    if (c.command != 0) {
      EXPECT_FALSE(menu.isOpen());
    }
  }
}

// A click opens a menu of the bar or chooses an item at any open level.
TEST(MenuNavigator, ClicksOpenMenusAndChooseItems) {
  MenuNavigator menu(menuBar());
  menu.openAt(1);  // the empty item cannot be opened
  EXPECT_FALSE(menu.isOpen());
  EXPECT_EQ(menu.choose(0, 0), 0) << "nothing to choose while closed";

  menu.openAt(2);
  ASSERT_TRUE(menu.isOpen());
  EXPECT_EQ(barText(menu), std::string("Редактор"_cp));
  EXPECT_EQ(menu.openLevels(), std::vector<std::size_t>{0});
  EXPECT_EQ(menu.choose(0, 5), 0) << "past the last item";
  EXPECT_EQ(menu.choose(1, 0), 0) << "no submenu is open";
  EXPECT_TRUE(menu.isOpen());
  EXPECT_EQ(menu.choose(0, 0), kCommandForget);
  EXPECT_FALSE(menu.isOpen());

  menu.openAt(0);
  EXPECT_EQ(menu.choose(0, 2), kCommandReorder);
  menu.openAt(0);
  EXPECT_EQ(menu.choose(0, 0), 0) << "a submenu item opens the submenu";
  EXPECT_EQ(menu.openLevels(), (std::vector<std::size_t>{0, 0}));
  EXPECT_EQ(menu.choose(1, 3), kCommandInsertLaunch);

  // A click on the outer menu while the submenu is open closes the submenu.
  menu.openAt(0);
  menu.choose(0, 0);
  EXPECT_EQ(menu.choose(0, 1), kCommandLastPhrase);
}

TEST(MenuNavigator, TheEmptyBarItemIsNeverHighlighted) {
  MenuNavigator menu(menuBar());
  menu.open();
  for (const char* keys : {"R", "R", "L", "L", "L", "XR", "R", "L"}) {
    press(&menu, keys);
    SCOPED_TRACE(keys);
    EXPECT_FALSE(menuBar()[menu.barIndex()].text.empty());
    EXPECT_NE(barText(menu), "");
  }
}

TEST(MenuNavigator, EscapeClosesOneLevelAtATime) {
  MenuNavigator menu(menuBar());
  menu.open();
  press(&menu, "N");  // into "Вставить команду"
  EXPECT_EQ(menu.openLevels().size(), 2u);
  EXPECT_EQ(menu.levelItems(1)[0].text, "Вставит время"_cp);
  press(&menu, "X");
  EXPECT_EQ(menu.openLevels(), std::vector<std::size_t>{0});
  press(&menu, "X");
  EXPECT_TRUE(menu.isOpen());  // the bar is still active
  EXPECT_TRUE(menu.openLevels().empty());
  press(&menu, "X");
  EXPECT_FALSE(menu.isOpen());
  EXPECT_EQ(menu.press(MenuKey::enter), 0);  // a closed menu takes no keys
}

TEST(MenuNavigator, LeftClosesASubmenuAndKeepsItsItemHighlighted) {
  MenuNavigator menu(menuBar());
  menu.open();
  press(&menu, "NDL");
  EXPECT_EQ(menu.openLevels(), std::vector<std::size_t>{0});
  EXPECT_EQ(barText(menu), std::string("Управление"_cp));
}

TEST(MenuNavigator, MovingAlongTheBarKeepsMenusDroppedDown) {
  MenuNavigator menu(menuBar());
  menu.open();
  press(&menu, "DDR");
  EXPECT_EQ(barText(menu), std::string("Редактор"_cp));
  EXPECT_EQ(menu.openLevels(), std::vector<std::size_t>{0});
  press(&menu, "XR");  // only the bar is active: moving keeps it so
  EXPECT_EQ(barText(menu), std::string("Управление"_cp));
  EXPECT_TRUE(menu.openLevels().empty());
}

}  // namespace
}  // namespace zorvan::tui
