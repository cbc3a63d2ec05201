#include "app/qt/static_text.h"

#include <QPainter>

namespace zorvan::qt {

StaticText::StaticText(Layout layout, QWidget* parent) : QFrame(parent), layout_(layout) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAutoFillBackground(true);
}

void StaticText::setText(const QString& text) {
  text_ = text;
  update();
}

void StaticText::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  // A little room between the border and the text.
  const QRectF area = QRectF(contentsRect()).adjusted(3, 2, -3, -2);
  painter.setClipRect(contentsRect());
  if (layout_ == Layout::wrappedFromTopLeft) {
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(area, text_, option);
    return;
  }
  QString line = text_;
  line.remove(QLatin1Char('\r'));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  QTextOption option(Qt::AlignCenter);
  option.setWrapMode(QTextOption::NoWrap);
  painter.drawText(area, line, option);
}

}  // namespace zorvan::qt
