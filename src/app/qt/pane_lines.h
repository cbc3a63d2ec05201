// The conversation pane of the window: the lines the conversation view
// chose, drawn one under another from the top left inside a one-pixel
// border in the palette's colours, a wrapped line's continuation indented by
// the width of its speaker's label. It also keeps the dialogue's pane text,
// which is what reading the control gives.
#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <vector>

#include "app/common/conversation_view.h"

namespace zorvan::qt {

class PaneLines : public QFrame {
  Q_OBJECT

 public:
  explicit PaneLines(QWidget* parent);

  // The dialogue's text of the pane (not what is drawn).
  const QString& text() const { return text_; }
  void setText(const QString& text) { text_ = text; }

  // Draws lines (Windows-1251) from the top.
  void setLines(const std::vector<PaneLine>& lines);
  // How many leading bytes of a line fit across the pane in its font.
  LineFit lineFit() const;
  // How many whole lines the pane shows at once; at least 1.
  int linesShown() const;
  // The lines drawn, without their indents, one a line (for tests).
  QString shownText() const { return lines_.join(QLatin1Char('\n')); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF textArea() const;

  QString text_;
  QStringList lines_;
  std::vector<QString> hangs_;
};

}  // namespace zorvan::qt
