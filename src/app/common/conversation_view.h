// What the conversation pane shows, the same in every front end. The
// dialogue keeps its texts as they are (the pane's text, and what has left
// the pane for the log); this view only chooses the lines in view:
//
// - the newest line is in view after every turn, however the lines wrap:
//   the pane's text from its top while it fits, else its last lines;
// - in learning mode the question being asked stands in view with its
//   answers, even when the pane was paged in the middle of its block (the
//   question is then drawn from what has left the pane), as long as the
//   block fits the pane;
// - a wrapped line's continuation hangs under the text after the speaker's
//   label (" Гомбрик:  "), not under the label;
// - PgUp, PgDn, Home, End and the wheel move through the whole
//   conversation of the run; a new turn brings the view back to the newest.
//
// The front end measures (columns in the terminal, pixels of its font in a
// window), draws the lines it is given and maps its keys.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/scroll_back.h"

namespace zorvan {

// One drawn line of the pane (Windows-1251).
struct PaneLine {
  std::string text;
  // For the continuation of a wrapped line: the label of that line (" " +
  // "Гомбрик:  " and the like), whose width the line is indented by. Empty
  // for the first piece of a line.
  std::string hangUnder;

  bool operator==(const PaneLine&) const = default;
};

// The bytes of line's speaker's label with the blanks after it (" Человек:  ",
// " Ответ №3:  "), or 0 when the line has none.
std::size_t labelLength(std::string_view line);

// Splits text at its "\n" and wraps each line as wrapText does, the
// continuation pieces hanging under the line's label: a piece fits when the
// label and the piece together fit. Where the label leaves no room, the
// piece starts at the left edge.
std::vector<PaneLine> wrapPaneLines(std::string_view text, const LineFit& fit);

// The keys that move the view.
enum class PaneKey { pageUp, pageDown, home, end };

class ConversationView {
 public:
  // How the front end fits a line, and how many lines the pane shows (at
  // least one). Called again when the pane's size or font changes: the
  // conversation is laid out afresh.
  void setLayout(LineFit fit, std::size_t height);

  // The dialogue's texts after a refresh: earlier is what has left the pane
  // (it only ever grows), pane the pane's text. A pane text that differs
  // from the last one brings the view back to the newest lines.
  void show(std::string_view earlier, std::string_view pane, bool learningMode);

  // True when the view moved.
  bool press(PaneKey key);
  // A wheel turn (see ScrollBack::wheel): positive back through the
  // conversation. True when the view moved.
  bool wheel(int delta);
  bool scrollBy(long lines);

  // The lines in view, top to bottom: at most height().
  std::vector<PaneLine> lines() const { return linesAt(linesBack()); }
  // The lines that would be in view back lines back from the newest.
  std::vector<PaneLine> linesAt(std::size_t back) const;
  std::size_t height() const { return height_; }
  // How far back the view is from the newest (in drawn lines), and how far
  // back it can go.
  bool scrolled() const { return scroll_.scrolled(); }
  std::size_t linesBack() const { return scroll_.linesBack(); }
  std::size_t furthest() const { return newestStart(); }
  // "↑ 12 из 40" (UTF-8) while scrolled back; empty at the newest lines.
  std::string positionMark() const;

 private:
  std::size_t total() const { return earlierLines_.size() + paneLines_.size(); }
  const PaneLine& line(std::size_t i) const;
  // The first line in view when not scrolled.
  std::size_t newestStart() const;
  // Lays out what is not laid out yet (all of it after setLayout).
  void layOut();

  LineFit fit_;
  std::size_t height_ = 1;
  bool learningMode_ = false;
  // What has left the pane, as laid out so far: earlier_ is laid out up to
  // earlierDone_ bytes (a whole number of lines).
  std::string earlier_;
  std::size_t earlierDone_ = 0;
  std::vector<PaneLine> earlierLines_;
  std::string pane_;
  std::vector<PaneLine> paneLines_;
  ScrollBack scroll_;
};

}  // namespace zorvan
