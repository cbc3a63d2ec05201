// Scrolling back through the earlier conversation of this run, the same in
// every front end. The pane shows the dialogue's text as the dialogue left
// it; while scrolled back, a view of the earlier conversation (what has left
// the pane, then the pane's own text) is drawn in the pane's place. Nothing
// here changes the dialogue's texts: only which lines the view starts at.
//
// Positions count the view's drawn lines (a long line wrapped to the pane's
// width is several), as lines back from the newest view: 0 is the pane
// itself, `furthest` (given by the front end, which lays the lines out)
// starts the view at the conversation's first line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

class ScrollBack {
 public:
  // Moves the view by lines: negative back, positive towards the newest,
  // kept within 0..furthest. True when the position changed.
  bool scrollBy(long lines, std::size_t furthest);
  // To the conversation's first line (furthest back).
  bool toFirst(std::size_t furthest);
  // Back to the pane; a part of a wheel notch turned so far is dropped.
  void toNewest();
  // Cuts the position to furthest (the layout changed).
  void keepWithin(std::size_t furthest);

  bool scrolled() const { return back_ > 0; }
  std::size_t linesBack() const { return back_; }

  // Lines a PgUp or PgDn moves when the pane shows linesShown lines: one
  // line less, so that the line at the edge stays in view; at least one.
  static long pageLines(long linesShown);

  // A wheel turn of delta (positive: away from the person, back through the
  // conversation), in the units of which kWheelDelta makes a notch. Turns
  // smaller than a notch add up; returns the lines to scroll by (negative:
  // back) for the whole notches turned so far, which keeps the rest.
  long wheel(int delta);

  // The dialogue has shown its pane text (a refresh). Only a text that
  // differs from the one shown before brings the view back to the newest
  // lines: true then. A refresh with the same text leaves the view where it
  // is.
  bool paneShown(std::string_view paneText);

 private:
  std::size_t back_ = 0;
  int wheelRest_ = 0;
  std::string paneText_;
};

// How many leading bytes of line fit into one drawn line of the pane; the
// front end measures (columns, pixels).
using LineFit = std::function<std::size_t(std::string_view line)>;

// How many leading bytes of rest fit into one drawn line; first tells
// whether rest begins its line (else it continues a wrapped one).
using PieceFit = std::function<std::size_t(std::string_view rest, bool first)>;

// Wraps one line (without "\n") into its drawn pieces, as wrapText does.
std::vector<std::string_view> wrapLinePieces(std::string_view line, const PieceFit& fit);

// Splits text (Windows-1251) at its "\n" and wraps every line as a
// left-aligned static text does: a line breaks at the last blank that lets it
// fit (a blank just past the edge is as good), the blanks at the break are
// dropped, and a word longer than the line is cut where it stops fitting (at
// least one byte per line). A final "\n" does not start another line.
std::vector<std::string> wrapText(std::string_view text, const LineFit& fit);

// The whole conversation laid out for the scrolled view: the lines that have
// left the pane, then the pane's own lines, each wrapped on its own.
struct ConversationLines {
  std::vector<std::string> lines;
  std::size_t paneStart = 0;  // the index of the pane's first line
};
ConversationLines wrapConversation(std::string_view earlier, std::string_view pane,
                                   const LineFit& fit);

}  // namespace zorvan
