// What the three windows share in how they look and take input: the colours,
// the longest phrase the input box takes, the wheel's step and the title of
// the launch command's file choice. Each front end
// only turns these into its own types.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/chat_state.h"
#include "text/cp1251.h"

namespace zorvan {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Rgb&) const = default;
};

// Light grey text on brown, everywhere in the window.
inline constexpr Rgb kBackground = {134, 62, 34};
inline constexpr Rgb kForeground = {200, 200, 200};

// The longest phrase the input box takes, in the box's own units: UTF-16
// code units in the windows, Windows-1251 bytes in the terminal. A character
// that Windows-1251 holds is one unit in either, so the limit is the same
// phrase the dialogue reads back.
inline constexpr int kInputMaxLength = 2999;
static_assert(static_cast<std::size_t>(kInputMaxLength) == kMaxPhraseBytes);

// One notch of a mouse wheel, in the units the systems report a turn in;
// touchpads report fractions of it.
inline constexpr int kWheelDelta = 120;
// Lines the conversation moves per notch.
inline constexpr int kWheelLines = 3;

// Where the person chooses the file the launch command starts: the file
// dialog's one filter in the windows (each adds its pattern for every
// file), the title of the terminal's prompt.
namespace launch_choice {
using namespace zorvan::literals;
inline constexpr std::string_view kTitle = "Выберите запускаемый файл (*.*)"_cp;
}  // namespace launch_choice

}  // namespace zorvan
