// The teaching hint in a window's input box: as much of it as the box shows
// whole, shortened by the dialogue's rules (see dialogue/teaching_hint.h)
// rather than clipped at the box's edge. The Qt and the Windows window
// measure text in their own fonts; the choice is made here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/common/look.h"

namespace zorvan {

// The width a hint may take in a box whose inner width is boxWidth: the
// box keeps about a character free at either end.
int hintRoom(int boxWidth, int averageCharWidth);

// The longest hint hintOf gives that widthOf says fits room. hintOf(n) is
// the hint in at most n characters (Windows-1251, one byte a character);
// widthOf its width in the box's font. Tried from maxColumns down, each
// time below the length of the hint that did not fit; when not even one
// character fits, the last, shortest hint tried. Empty when hintOf is.
std::string fitHint(int room, const std::function<std::string(std::size_t)>& hintOf,
                    const std::function<int(std::string_view)>& widthOf,
                    std::size_t maxColumns = static_cast<std::size_t>(kInputMaxLength));

}  // namespace zorvan
