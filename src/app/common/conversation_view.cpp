#include "app/common/conversation_view.h"

#include <algorithm>
#include <utility>

#include "text/cp1251.h"

namespace zorvan {

using namespace zorvan::literals;
namespace {

// The longest label a line can begin with: " Ответ №" and a number of up to
// five digits, ":" and a blank fit with room to spare.
constexpr std::size_t kLongestLabel = 20;
constexpr std::string_view kQuestionLabel = " Вопрос:  "_cp;

// Appends the drawn lines of text (whole lines, "\n"-ended or not) to out.
void wrapInto(std::string_view text, const LineFit& fit, std::vector<PaneLine>* out) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    const std::string_view label = line.substr(0, labelLength(line));
    // Whether the continuation pieces hang under the label: only where the
    // label takes at most half the pane's width, leaving room beside it.
    const bool hang = !label.empty() && fit(line) >= 2 * label.size();
    const PieceFit pieceFit = [&](std::string_view rest, bool first) -> std::size_t {
      if (first || !hang) return fit(rest);
      const std::size_t both = fit(std::string(label).append(rest));
      return both > label.size() ? both - label.size() : 1;
    };
    bool first = true;
    for (const std::string_view piece : wrapLinePieces(line, pieceFit)) {
      out->push_back({std::string(piece), first || !hang ? std::string() : std::string(label)});
      first = false;
    }
    start = end + 1;
  }
}

}  // namespace

std::size_t labelLength(std::string_view line) {
  if (line.empty() || line[0] != ' ') return 0;
  const std::size_t colon = line.substr(0, kLongestLabel).find(':');
  if (colon == std::string_view::npos || colon < 2) return 0;
  std::size_t end = colon + 1;
  if (end >= line.size() || line[end] != ' ') return 0;
  while (end < line.size() && line[end] == ' ') ++end;
  // A label with nothing after it hangs nothing.
  return end < line.size() ? end : 0;
}

std::vector<PaneLine> wrapPaneLines(std::string_view text, const LineFit& fit) {
  std::vector<PaneLine> lines;
  wrapInto(text, fit, &lines);
  return lines;
}

void ConversationView::setLayout(LineFit fit, std::size_t height) {
  fit_ = std::move(fit);
  height_ = std::max<std::size_t>(1, height);
  earlierLines_.clear();
  earlierDone_ = 0;
  layOut();
}

void ConversationView::show(std::string_view earlier, std::string_view pane, bool learningMode) {
  learningMode_ = learningMode;
  // What has left the pane only grows, by whole lines: only what is new is
  // laid out. Anything else is laid out afresh.
  if (earlier.size() < earlierDone_ ||
      earlier.substr(0, earlierDone_) != std::string_view(earlier_).substr(0, earlierDone_)) {
    earlierLines_.clear();
    earlierDone_ = 0;
  }
  earlier_.assign(earlier);
  const bool changed = pane != pane_;
  pane_.assign(pane);
  layOut();
  if (changed) scroll_.toNewest();
}

void ConversationView::layOut() {
  paneLines_.clear();
  if (!fit_) {
    earlierLines_.clear();
    earlierDone_ = 0;
    return;
  }
  const std::size_t lastBreak = earlier_.rfind('\n');
  const std::size_t whole = lastBreak == std::string::npos ? 0 : lastBreak + 1;
  if (whole > earlierDone_) {
    wrapInto(std::string_view(earlier_).substr(earlierDone_, whole - earlierDone_), fit_,
             &earlierLines_);
    earlierDone_ = whole;
  }
  // A line of what has left the pane that has no "\n" yet is drawn with the
  // pane's lines, before them.
  wrapInto(std::string_view(earlier_).substr(earlierDone_), fit_, &paneLines_);
  wrapInto(pane_, fit_, &paneLines_);
  scroll_.keepWithin(furthest());
}

const PaneLine& ConversationView::line(std::size_t i) const {
  return i < earlierLines_.size() ? earlierLines_[i] : paneLines_[i - earlierLines_.size()];
}

std::size_t ConversationView::newestStart() const {
  const std::size_t count = total();
  const std::size_t bottom = count > height_ ? count - height_ : 0;
  std::size_t start = std::max(earlierLines_.size(), bottom);
  if (learningMode_) {
    // The question being asked is the last question line; its block is in
    // view with it when it fits the pane.
    for (std::size_t i = count; i > bottom; --i) {
      const PaneLine& candidate = line(i - 1);
      if (candidate.hangUnder.empty() && candidate.text.starts_with(kQuestionLabel)) {
        start = std::min(start, i - 1);
        break;
      }
    }
  }
  return start;
}

bool ConversationView::press(PaneKey key) {
  const long page = ScrollBack::pageLines(static_cast<long>(height_));
  switch (key) {
    case PaneKey::pageUp:
      return scrollBy(-page);
    case PaneKey::pageDown:
      return scrollBy(page);
    case PaneKey::home:
      return scroll_.toFirst(furthest());
    case PaneKey::end: {
      const bool moved = scroll_.scrolled();
      scroll_.toNewest();
      return moved;
    }
  }
  return false;
}

bool ConversationView::wheel(int delta) {
  const long lines = scroll_.wheel(delta);
  return lines != 0 && scrollBy(lines);
}

bool ConversationView::scrollBy(long lines) { return scroll_.scrollBy(lines, furthest()); }

std::vector<PaneLine> ConversationView::linesAt(std::size_t back) const {
  const std::size_t start = newestStart() - std::min(back, newestStart());
  const std::size_t end = std::min(total(), start + height_);
  std::vector<PaneLine> shown;
  shown.reserve(end - start);
  for (std::size_t i = start; i < end; ++i) shown.push_back(line(i));
  return shown;
}

std::string ConversationView::positionMark() const {
  if (!scroll_.scrolled()) return {};
  return "\xE2\x86\x91 " + std::to_string(scroll_.linesBack()) + " \xD0\xB8\xD0\xB7 " +
         std::to_string(furthest());
}

}  // namespace zorvan
