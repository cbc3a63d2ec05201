// Word-wrapped lines of a fixed width, one column per byte, for the
// terminal's boxes of text (messages, questions, the editor's notes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvan::tui {

// wrapText of text (Windows-1251, one column per byte) to at most width
// columns (at least one).
std::vector<std::string> wrapPaneText(std::string_view text, std::size_t width);

}  // namespace zorvan::tui
