// The earlier conversation of this run, scrolled back through in the pane's
// place. The pane itself shows displayText from its top, as the dialogue
// left it; a scrolled view shows the lines of logBuffer followed by
// displayText that end at a chosen line, as many as the pane holds. Nothing
// here changes the dialogue's texts: the view is only drawn.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan::win32 {

class Scrollback {
 public:
  // The height a line takes in the pane (in any unit: pixels, rows), with
  // its wrapping; and the pane's height in the same unit.
  using LineHeight = std::function<int(std::string_view line)>;
  Scrollback(LineHeight lineHeight, int paneHeight);

  // The conversation so far (logBuffer + displayText, Windows-1251). Taking
  // a new one returns to the newest lines.
  void setConversation(std::string_view conversation);

  // Back by a page (the lines the view shows) or by a number of lines;
  // nothing when everything fits in the pane. True when the view changed.
  bool pageUp();
  bool linesUp(std::size_t lines);
  // Forward likewise; past the newest lines the view ends (scrolled() false).
  bool pageDown();
  bool linesDown(std::size_t lines);
  // Back to the newest lines.
  void toNewest() { bottom_ = lines_.size(); }

  // Whether a scrolled view is shown in the pane's place.
  bool scrolled() const { return bottom_ < lines_.size(); }
  // The text of the scrolled view: whole lines joined by "\n".
  std::string viewText() const;

 private:
  // The first line of the view whose last line is bottom - 1.
  std::size_t firstLineEndingAt(std::size_t bottom) const;
  // The lowest bottom whose view begins with the first line.
  std::size_t topmostBottom() const;

  LineHeight lineHeight_;
  int paneHeight_;
  std::vector<std::string> lines_;
  // One past the last line shown; lines_.size() when not scrolled.
  std::size_t bottom_ = 0;
};

}  // namespace zorvan::win32
