// The line of key hints at the bottom of the screen: which keys matter in
// what the person is doing now, most important first, so that a narrow
// terminal drops the last ones rather than wrapping.
#pragma once

#include <string_view>
#include <vector>

namespace zorvan::tui {

struct KeyHint {
  std::wstring_view keys;
  std::wstring_view action;
};

enum class HintSet {
  conversation,  // typing in the input line
  scrolled,      // the pane shows earlier lines
  menu,          // a menu is open
  prompt,        // the path box is open
};

const std::vector<KeyHint>& keyHints(HintSet set);

// Blanks between two hints on the line.
inline constexpr int kHintGap = 2;

// Columns one hint takes: its keys, a blank and its action.
int hintColumns(const KeyHint& hint);

// The leading hints that fit in `columns` side by side, kHintGap apart. When
// not even the first fits, it is the only one, to be cut at the edge.
std::vector<KeyHint> fittingHints(const std::vector<KeyHint>& hints, int columns);

}  // namespace zorvan::tui
