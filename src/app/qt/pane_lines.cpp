/*
 * Paints lines that are already split and answers how much text fits. setLines() stores the lines
 * with their indents and asks for a repaint, while lineFit() and linesShown() only measure.
 * Measuring and painting share textArea() and the widget's font, so a change to either affects
 * both.
 */
#include "app/qt/pane_lines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "app/qt/qt_text.h"

namespace zorvan::qt {

PaneLines::PaneLines(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAutoFillBackground(true);
}

void PaneLines::setLines(const std::vector<PaneLine>& lines) {
  lines_.clear();
  hangs_.clear();
  for (const PaneLine& line : lines) {
    lines_ << toQt(line.text);
    hangs_.push_back(toQt(line.hangUnder));
  }
  update();
}

LineFit PaneLines::lineFit() const {
  const QFontMetricsF metrics(font());
  const qreal width = textArea().width();
  // Font metrics and width are copied in, so after a resize or a font change a new function must
  // be asked for.
  return [metrics, width](std::string_view line) -> std::size_t {
    // One character a byte: the longest start of the line that fits.
    const QString text = toQt(line);
    if (metrics.horizontalAdvance(text) <= width) return static_cast<std::size_t>(text.size());
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
      // Rounded up so that the range always shrinks: with low 0 and high 1, rounding down would
      // try 0 for ever. The result is 0 when not even one character fits.
      const qsizetype middle = (low + high + 1) / 2;
      if (metrics.horizontalAdvance(text.left(middle)) <= width) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return static_cast<std::size_t>(low);
  };
}

int PaneLines::linesShown() const {
  const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
  return std::max(1, static_cast<int>(textArea().height() / lineHeight));
}

QRectF PaneLines::textArea() const { return QRectF(contentsRect()).adjusted(3, 2, -3, -2); }

void PaneLines::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.setClipRect(contentsRect());
  const QRectF area = textArea();
  const QFontMetricsF metrics(font());
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    // hangs_ runs parallel to lines_; an empty entry means no indent.
    const qreal x = area.left() + metrics.horizontalAdvance(hangs_[static_cast<std::size_t>(i)]);
    const qreal y = area.top() + metrics.leading() + static_cast<qreal>(i) * metrics.lineSpacing() +
                    metrics.ascent();
    painter.drawText(QPointF(x, y), lines_[i]);
  }
}

}  // namespace zorvan::qt
