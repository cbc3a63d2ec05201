/*
 * Lays out and paints plain text, either as wrapped lines or as one centred line cut to fit.
 * wrapped() builds the layout when first asked and keeps it in wrapped_; a change of text, width
 * or font must reset that pointer, and the next call builds it anew. Counting, finding and
 * painting wrapped lines read this same layout, so they agree on where lines break.
 */
#include "app/qt/static_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>

namespace zorvan::qt {

StaticText::StaticText(Layout layout, QWidget* parent) : QFrame(parent), layout_(layout) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAutoFillBackground(true);
}

StaticText::~StaticText() = default;

void StaticText::setText(const QString& text) {
  text_ = text;
  firstLine_ = 0;
  wrapped_.reset();
  updateToolTip();
  update();
}

void StaticText::setFirstLine(int line) {
  const int last = std::max(0, lineCount() - 1);
  firstLine_ = std::clamp(line, 0, last);
  update();
}

int StaticText::lineCount() const { return wrapped().lineCount(); }

int StaticText::lineAt(int position) const {
  const QTextLayout& layout = wrapped();
  for (int i = layout.lineCount() - 1; i > 0; --i) {
    if (layout.lineAt(i).textStart() <= position) return i;
  }
  return 0;
}

int StaticText::linesShown() const {
  const QTextLayout& layout = wrapped();
  const qreal height = textArea().height();
  qreal used = 0;
  int lines = 0;
  for (int i = firstLine_; i < layout.lineCount(); ++i) {
    used += layout.lineAt(i).height() + QFontMetricsF(font()).leading();
    if (used > height) break;
    ++lines;
  }
  // Past the last line the rest of the control would hold lines of the
  // same height.
  if (lines == layout.lineCount() - firstLine_) {
    // With 100 pixels of height, three lines using 48 and a spacing of 16, the 52 left hold three
    // more, so the answer is 6.
    const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    lines += static_cast<int>((height - used) / lineHeight);
  }
  return std::max(1, lines);
}

QString StaticText::shownText() const {
  const QTextLayout& layout = wrapped();
  QStringList lines;
  const int end = std::min(layout.lineCount(), firstLine_ + linesShown());
  for (int i = firstLine_; i < end; ++i) {
    const QTextLine line = layout.lineAt(i);
    QString piece = text_.mid(line.textStart(), line.textLength());
    if (piece.endsWith(QLatin1Char('\n'))) piece.chop(1);
    lines << piece;
  }
  return lines.join(QLatin1Char('\n'));
}

QString StaticText::oneLine() const {
  QString line = text_;
  line.remove(QLatin1Char('\r'));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

QString StaticText::shownLine() const {
  return QFontMetricsF(font()).elidedText(oneLine(), Qt::ElideRight, textArea().width());
}

void StaticText::updateToolTip() {
  if (layout_ != Layout::centredLine) return;
  const QString line = oneLine();
  // An empty tooltip clears one left from a longer text or a narrower control.
  setToolTip(shownLine() == line ? QString() : line);
}

QRectF StaticText::textArea() const { return QRectF(contentsRect()).adjusted(3, 2, -3, -2); }

const QTextLayout& StaticText::wrapped() const {
  if (wrapped_) return *wrapped_;
  QString text = text_;
  // QTextLayout breaks lines at this separator, not at '\n'. One character replaces one, so
  // positions in the layout are also positions in text_, which lineAt() and shownText() rely on.
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  wrapped_ = std::make_unique<QTextLayout>(text, font());
  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  wrapped_->setTextOption(option);
  // The lines as the painter lays out a text in a rectangle: the font's
  // leading above each line.
  const qreal width = textArea().width();
  const qreal leading = QFontMetricsF(font()).leading();
  qreal y = 0;
  wrapped_->beginLayout();
  for (QTextLine line = wrapped_->createLine(); line.isValid(); line = wrapped_->createLine()) {
    line.setLineWidth(width);
    y += leading;
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  wrapped_->endLayout();
  return *wrapped_;
}

void StaticText::resizeEvent(QResizeEvent* event) {
  wrapped_.reset();
  updateToolTip();
  QFrame::resizeEvent(event);
}

void StaticText::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    wrapped_.reset();
    updateToolTip();
  }
  QFrame::changeEvent(event);
}

void StaticText::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const QRectF area = textArea();
  painter.setClipRect(contentsRect());
  if (layout_ == Layout::wrappedFromTopLeft) {
    const QTextLayout& layout = wrapped();
    // firstLine_ was clamped to an earlier layout; a wider control may since have wrapped the text
    // into fewer lines.
    if (firstLine_ >= layout.lineCount()) return;
    const qreal top = layout.lineAt(firstLine_).y() - QFontMetricsF(font()).leading();
    for (int i = firstLine_; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      if (line.y() - top > area.height()) break;
      line.draw(&painter, QPointF(area.left(), area.top() - top));
    }
    return;
  }
  QTextOption option(Qt::AlignCenter);
  option.setWrapMode(QTextOption::NoWrap);
  painter.drawText(area, shownLine(), option);
}

}  // namespace zorvan::qt
