// How the conversation pane lays its text out: word-wrapped lines of a fixed
// width, one column per byte, as every front end wraps them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvan::tui {

// wrapText of text (Windows-1251, one column per byte) to at most width
// columns (at least one).
std::vector<std::string> wrapPaneText(std::string_view text, std::size_t width);

// The lines the pane shows in `height` rows: all of them while they fit,
// otherwise the last `height`, so the newest lines stay in view.
std::vector<std::string> visiblePaneLines(std::string_view text, std::size_t width,
                                          std::size_t height);

// The lines the pane shows while scrolled back: what was moved out of the
// pane (earlier) followed by the pane's own text, wrapped as above, ending
// *up lines above the newest. *up is first cut to how far back there is to
// go; 0 means the pane is not scrolled, and visiblePaneLines applies.
std::vector<std::string> scrolledPaneLines(std::string_view earlier, std::string_view pane,
                                           std::size_t width, std::size_t height, std::size_t* up);

// How far back (in lines above the newest) scrolledPaneLines can go: the
// lines of earlier and pane together beyond the pane's height.
std::size_t furthestScrollBack(std::string_view earlier, std::string_view pane, std::size_t width,
                               std::size_t height);

}  // namespace zorvan::tui
