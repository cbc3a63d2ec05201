/*
 * Routes text that users paste or drop into two Qt edit widgets through pasteIntoField, so only
 * the text it returns reaches the field. The single-line widget has several separate ways in
 * (shortcut, context menu, drop, middle button), so each is overridden; all but the drop end in
 * pasteText. The multi-line widget needs just one override, since QPlainTextEdit sends pastes and
 * drops alike through insertFromMimeData. In both, the callback hears what was left out, after the
 * field has changed and only if something was.
 */
#include "app/qt/editor_fields.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <utility>

#include "app/common/paste.h"

namespace zorvan::qt {

AnswerLine::AnswerLine(DroppedFromPaste dropped, QWidget* parent)
    : QLineEdit(parent), dropped_(std::move(dropped)) {}

void AnswerLine::pasteText(const QString& text) {
  if (isReadOnly()) return;
  const FieldPaste paste = pasteIntoField(text.toStdU16String(), PasteField::answer);
  insert(QString::fromStdU16String(paste.text));
  if (!paste.dropped.empty() && dropped_) dropped_(paste.dropped);
}

void AnswerLine::keyPressEvent(QKeyEvent* event) {
  // Ctrl+V and Shift+Insert.
  if (event->matches(QKeySequence::Paste)) {
    pasteText(QGuiApplication::clipboard()->text());
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void AnswerLine::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The menu's Paste is the one whose click pastes straight into the line
  // (connected by name in some versions of Qt, by function in others).
  for (QAction* action : menu->actions()) {
    // disconnect returns true only if that connection existed, which picks out Paste without
    // relying on its translated label. It also stops the click from pasting a second, unfiltered
    // copy.
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
        disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
      connect(action, &QAction::triggered, this,
              [this] { pasteText(QGuiApplication::clipboard()->text()); });
    }
  }
  // popup returns at once, so the menu must outlive this call and delete itself on close.
  menu->popup(event->globalPos());
}

void AnswerLine::dropEvent(QDropEvent* event) {
  if (isReadOnly() || !event->mimeData()->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  // The line places a drop itself, where it lands: it is given the text
  // the rule keeps.
  const FieldPaste paste =
      pasteIntoField(event->mimeData()->text().toStdU16String(), PasteField::answer);
  // The event keeps only a pointer to this data; a local is enough because the base handler
  // finishes before returning.
  QMimeData kept;
  kept.setText(QString::fromStdU16String(paste.text));
  QDropEvent filtered(event->position(), event->possibleActions(), &kept, event->buttons(),
                      event->modifiers(), event->type());
  filtered.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&filtered);
  // Qt reads the outcome from the original event, so the copy's result is carried back.
  event->setDropAction(filtered.dropAction());
  event->setAccepted(filtered.isAccepted());
  if (!paste.dropped.empty() && dropped_) dropped_(paste.dropped);
}

void AnswerLine::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection where the system has one.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
    // insert replaces selected text, so without this a middle click would overwrite the selection.
    deselect();
    pasteText(clipboard->text(QClipboard::Selection));
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

QuestionLines::QuestionLines(DroppedFromPaste dropped, QWidget* parent)
    : QPlainTextEdit(parent), dropped_(std::move(dropped)) {}

void QuestionLines::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !source->hasText()) return;
  const FieldPaste paste = pasteIntoField(source->text().toStdU16String(), PasteField::questions);
  insertPlainText(QString::fromStdU16String(paste.text));
  ensureCursorVisible();
  if (!paste.dropped.empty() && dropped_) dropped_(paste.dropped);
}

}  // namespace zorvan::qt
