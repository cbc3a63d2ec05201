// A static text control: plain text inside a one-pixel border, drawn in the
// palette's colours, never scrolled. The conversation pane wraps its lines
// (a word longer than a line is broken where the line ends) and shows them
// from the top left; the status line shows one line centred both ways.
// Whatever does not fit is clipped.
#pragma once

#include <QFrame>
#include <QString>
#include <QTextOption>

namespace zorvan::qt {

class StaticText : public QFrame {
  Q_OBJECT

 public:
  enum class Layout { wrappedFromTopLeft, centredLine };

  StaticText(Layout layout, QWidget* parent);

  const QString& text() const { return text_; }
  // Shows text; line breaks in it start new lines, unless the layout is a
  // single line, where they show as blanks.
  void setText(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Layout layout_;
  QString text_;
};

}  // namespace zorvan::qt
