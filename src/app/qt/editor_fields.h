// The answer and questions fields of the editor's form. Text pasted or
// dropped into them comes in by the editor fields' rule of every front end
// (app/common/paste.h): a line break gives a blank in the answer and a new
// question line in the questions, and what the base cannot hold is left
// out and told. Typing is taken as the widgets take it.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>

namespace zorvan::qt {

// Called with the characters a paste left out, when it left out any.
using DroppedFromPaste = std::function<void(const std::u32string& dropped)>;

class AnswerLine : public QLineEdit {
 public:
  AnswerLine(DroppedFromPaste dropped, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Puts text in at the cursor, over the selection, as a paste does.
  void pasteText(const QString& text);

  DroppedFromPaste dropped_;
};

class QuestionLines : public QPlainTextEdit {
 public:
  QuestionLines(DroppedFromPaste dropped, QWidget* parent);

 protected:
  // Every paste and drop of the text edit comes here.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  DroppedFromPaste dropped_;
};

}  // namespace zorvan::qt
