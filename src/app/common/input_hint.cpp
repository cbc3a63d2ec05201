/*
 * Shortens a hint until its measured width fits the box.
 */
#include "app/common/input_hint.h"

#include <algorithm>

namespace zorvan {

int hintRoom(int boxWidth, int averageCharWidth) { return boxWidth - 2 * averageCharWidth; }

std::string fitHint(int room, const std::function<std::string(std::size_t)>& hintOf,
                    const std::function<int(std::string_view)>& widthOf, std::size_t maxColumns) {
  std::string hint;
  for (std::size_t columns = maxColumns; columns > 0;) {
    hint = hintOf(columns);
    if (hint.empty() || widthOf(hint) <= room) break;
    // Skips requests that could return this same hint: 2999 asked, 33 returned, 32 next; min
    // guarantees progress if hintOf overruns.
    columns = std::min(columns, hint.size()) - 1;
  }
  return hint;
}

}  // namespace zorvan
