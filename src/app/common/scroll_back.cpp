/*
 * Keeps how many drawn lines the view stands back from the newest ones, and wraps texts into the
 * lines that this position counts. Wrapping comes first, because the number of earlier lines is
 * the furthest position the scrolling calls accept. A wheel turn passes through wheel, whose
 * result already has the sign scrollBy expects. Scrolling forward onto the pane also drops the
 * unused part of a wheel turn.
 */
#include "app/common/scroll_back.h"

#include <algorithm>
#include <iterator>

#include "app/common/look.h"

namespace zorvan {

bool ScrollBack::scrollBy(long lines, std::size_t furthest) {
  std::size_t back = back_;
  if (lines < 0) {
    // Never further than the first line, and never forward either.
    back = std::max(back_, std::min(back_ + static_cast<std::size_t>(-lines), furthest));
  } else {
    const auto by = static_cast<std::size_t>(lines);
    // The position is unsigned, so the subtraction is guarded: 5 lines forward from 3 back gives 0
    // instead of wrapping round.
    back = back > by ? back - by : 0;
  }
  if (back == back_) return false;
  // Arriving at the pane starts the next wheel turn afresh.
  if (back == 0) wheelRest_ = 0;
  back_ = back;
  return true;
}

bool ScrollBack::toFirst(std::size_t furthest) {
  if (back_ == furthest) return false;
  if (furthest == 0) wheelRest_ = 0;
  back_ = furthest;
  return true;
}

void ScrollBack::toNewest() {
  back_ = 0;
  wheelRest_ = 0;
}

void ScrollBack::keepWithin(std::size_t furthest) { back_ = std::min(back_, furthest); }

long ScrollBack::pageLines(long linesShown) { return std::max(1L, linesShown - 1); }

long ScrollBack::wheel(int delta) {
  wheelRest_ += delta;
  const int notches = wheelRest_ / kWheelDelta;
  // The division truncates towards zero, so the rest keeps the sign of the turn and an opposite
  // turn cancels it.
  wheelRest_ -= notches * kWheelDelta;
  return -static_cast<long>(notches) * kWheelLines;
}

bool ScrollBack::paneShown(std::string_view paneText) {
  if (paneText == paneText_) return false;
  paneText_ = paneText;
  toNewest();
  return true;
}

std::vector<std::string_view> wrapLinePieces(std::string_view line, const PieceFit& fit) {
  std::vector<std::string_view> pieces;
  std::size_t pos = 0;
  while (true) {
    const std::string_view rest = line.substr(pos);
    // At least one byte is taken even when fit answers 0, or the loop would never advance.
    const std::size_t width = std::max<std::size_t>(1, std::min(fit(rest, pos == 0), rest.size()));
    if (rest.size() <= width) break;
    // The search includes the byte just past the width: "aaaaa bbb" at 5 finds the blank at index
    // 5 and keeps the word whole. A blank found only at index 0 is no break, since the piece
    // before it would be empty.
    const std::size_t blank = rest.substr(0, width + 1).rfind(' ');
    std::size_t end = pos + width;
    std::size_t next = end;
    if (blank != std::string_view::npos && blank > 0) {
      end = pos + blank;
      while (end > pos && line[end - 1] == ' ') --end;
      next = pos + blank;
      while (next < line.size() && line[next] == ' ') ++next;
      if (end == pos) end = pos + blank;  // nothing but blanks before the break
    }
    pieces.push_back(line.substr(pos, end - pos));
    pos = next;
    // The blanks skipped at the break may have ended the line; returning here avoids an extra
    // empty piece.
    if (pos == line.size()) return pieces;
  }
  pieces.push_back(line.substr(pos));
  return pieces;
}

std::vector<std::string> wrapText(std::string_view text, const LineFit& fit) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    for (const std::string_view piece :
         wrapLinePieces(text.substr(start, end - start),
                        [&fit](std::string_view rest, bool) { return fit(rest); })) {
      lines.emplace_back(piece);
    }
    start = end + 1;
  }
  return lines;
}

ConversationLines wrapConversation(std::string_view earlier, std::string_view pane,
                                   const LineFit& fit) {
  ConversationLines conversation;
  conversation.lines = wrapText(earlier, fit);
  // Taken before the pane's lines are appended, so it equals the count of earlier lines.
  conversation.paneStart = conversation.lines.size();
  std::vector<std::string> paneLines = wrapText(pane, fit);
  conversation.lines.insert(conversation.lines.end(), std::make_move_iterator(paneLines.begin()),
                            std::make_move_iterator(paneLines.end()));
  return conversation;
}

}  // namespace zorvan
