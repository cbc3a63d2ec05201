// A static text control: plain text inside a one-pixel border, drawn in the
// palette's colours, never scrolled by the person. The conversation pane wraps
// its lines (a word longer than a line is broken where the line ends) and
// shows them from the top left; the status line shows one line centred both
// ways, ended with "…" when it does not fit, and then whole in a tooltip.
// Whatever else does not fit is clipped.
#pragma once

#include <QFrame>
#include <QString>
#include <QTextLayout>
#include <memory>

namespace zorvan::qt {

class StaticText : public QFrame {
  Q_OBJECT

 public:
  enum class Layout { wrappedFromTopLeft, centredLine };

  StaticText(Layout layout, QWidget* parent);
  ~StaticText() override;

  const QString& text() const { return text_; }
  // Shows text; line breaks in it start new lines, unless the layout is a
  // single line, where they show as blanks. The first line shown becomes 0.
  void setText(const QString& text);

  // For the wrapped layout: the text as laid out at the control's width.
  // The line shown at the top (0 unless set), clamped to the lines there are.
  int firstLine() const { return firstLine_; }
  void setFirstLine(int line);
  int lineCount() const;
  // The line that holds the character at position in text().
  int lineAt(int position) const;
  // How many whole lines the control shows at once; at least 1.
  int linesShown() const;
  // The lines shown, from the first, as laid out (for tests).
  QString shownText() const;

  // For the single-line layout: the line as drawn, cut to end in "…" where
  // the whole does not fit.
  QString shownLine() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Where the text goes: a little room between the border and the text.
  QRectF textArea() const;
  // The wrapped text, laid out again only when the text, width or font changed.
  const QTextLayout& wrapped() const;
  // The text on one line: line breaks shown as blanks.
  QString oneLine() const;
  // The single line's tooltip: the whole line while it is shown cut, else none.
  void updateToolTip();

  Layout layout_;
  QString text_;
  int firstLine_ = 0;
  mutable std::unique_ptr<QTextLayout> wrapped_;
};

}  // namespace zorvan::qt
