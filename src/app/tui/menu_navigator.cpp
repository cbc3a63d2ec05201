/*
 * Keeps the open menu as a path: bar_index_ picks the bar item, and levels_ holds one highlighted
 * index per dropped-down menu, outermost first. Keys and clicks edit that path, and a click ends
 * in the same Enter step as the keyboard. A level is pushed only for an item that has items, so
 * the menu behind a level is not empty.
 */
#include "app/tui/menu_navigator.h"

namespace zorvan::tui {
namespace {

bool choosable(const MenuItem& item) { return !item.text.empty(); }

}  // namespace

void MenuNavigator::open() {
  // Reset first, so a bar with no named item leaves the menu closed.
  open_ = false;
  levels_.clear();
  for (std::size_t i = 0; i < bar_->size(); ++i) {
    if (!choosable((*bar_)[i])) continue;
    open_ = true;
    bar_index_ = i;
    if (!(*bar_)[i].items.empty()) levels_.push_back(0);
    return;
  }
}

void MenuNavigator::close() {
  open_ = false;
  levels_.clear();
}

void MenuNavigator::openAt(std::size_t barIndex) {
  if (barIndex >= bar_->size() || !choosable((*bar_)[barIndex])) return;
  open_ = true;
  bar_index_ = barIndex;
  levels_.clear();
  if (!(*bar_)[barIndex].items.empty()) levels_.push_back(0);
}

int MenuNavigator::choose(std::size_t depth, std::size_t index) {
  if (!open_ || depth >= levels_.size() || index >= levelItems(depth).size()) return 0;
  // Cuts off deeper submenus before moving the highlight: with levels {0, 2}, choose(0, 1) leaves
  // {1}, and Enter then acts on that item.
  levels_.resize(depth + 1);
  levels_[depth] = index;
  return press(MenuKey::enter);
}

const std::vector<MenuItem>& MenuNavigator::levelItems(std::size_t depth) const {
  const std::vector<MenuItem>* items = &(*bar_)[bar_index_].items;
  // The item highlighted at level d owns the menu shown at level d + 1.
  for (std::size_t d = 0; d < depth; ++d) items = &(*items)[levels_[d]].items;
  return *items;
}

const MenuItem& MenuNavigator::highlighted() const {
  if (levels_.empty()) return (*bar_)[bar_index_];
  return levelItems(levels_.size() - 1)[levels_.back()];
}

void MenuNavigator::moveAcrossBar(bool forward) {
  const std::size_t n = bar_->size();
  std::size_t i = bar_index_;
  for (std::size_t tries = 0; tries < n; ++tries) {
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: from 0 of 3,
    // left gives (0 + 3 - 1) % 3 = 2. If no item is named, n tries end back at the start.
    i = forward ? (i + 1) % n : (i + n - 1) % n;
    if (choosable((*bar_)[i])) break;
  }
  bar_index_ = i;
  // A menu that was dropped down stays dropped down on its neighbour.
  const bool droppedDown = !levels_.empty();
  levels_.clear();
  if (droppedDown && !(*bar_)[i].items.empty()) levels_.push_back(0);
}

int MenuNavigator::press(MenuKey key) {
  if (!open_) return 0;
  switch (key) {
    case MenuKey::escape:
      if (levels_.empty()) {
        close();
      } else {
        levels_.pop_back();
      }
      return 0;
    case MenuKey::left:
      if (levels_.size() >= 2) {
        levels_.pop_back();
      } else {
        moveAcrossBar(false);
      }
      return 0;
    case MenuKey::right:
      // Right enters a submenu only from a dropped-down menu; otherwise it moves along the bar.
      if (!levels_.empty() && !highlighted().items.empty()) {
        levels_.push_back(0);
      } else {
        moveAcrossBar(true);
      }
      return 0;
    case MenuKey::up:
    case MenuKey::down: {
      if (levels_.empty()) {
        if (!(*bar_)[bar_index_].items.empty()) levels_.push_back(0);
        return 0;
      }
      const std::size_t n = levelItems(levels_.size() - 1).size();
      std::size_t& at = levels_.back();
      // The remainder is defined because a pushed level has at least one item.
      at = key == MenuKey::down ? (at + 1) % n : (at + n - 1) % n;
      return 0;
    }
    case MenuKey::enter: {
      const MenuItem& item = highlighted();
      if (!item.items.empty()) {
        levels_.push_back(0);
        return 0;
      }
      const int command = item.command;
      close();
      return command;
    }
  }
  return 0;
}

}  // namespace zorvan::tui
