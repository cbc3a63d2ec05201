/*
 * Builds a modal form over a TeachView and keeps the two in step. Choosing a row, ticking a box or
 * typing passes the change to the view, while an action button runs on the view and then has
 * showRows redraw the table, the answer line and the status from it. Filling the table raises the
 * same signals as the person's own changes, so showing_ is set meanwhile and the handlers ignore
 * them. Opening the editor stores the fields and accepts; closing goes through closeEvent, which
 * may first ask about the answer.
 */
#include "app/qt/teach_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/common/question_buttons.h"
#include "app/qt/qt_text.h"

namespace zorvan::qt {
namespace {

// The order is that of the header labels, and kColumnCount must stay last: it gives the table its
// 4 columns.
enum Column { kPhrase, kTimes, kWhen, kMark, kColumnCount };

// A button in a QDialog is auto-default unless told otherwise, so Enter in the answer line would
// press one besides teaching through returnPressed. Turning that off leaves Enter a single effect.
QPushButton* addButton(QHBoxLayout* row, std::string_view text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(toQt(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  row->addWidget(button);
  return button;
}

}  // namespace

TeachDialog::TeachDialog(ChatState* state, QWidget* parent) : QDialog(parent), view_(state) {
  setWindowTitle(toQt(edit::teach_text::kTitle));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  rows_ = new QTableWidget(0, kColumnCount, this);
  rows_->setObjectName(QString::fromLatin1(kTeachRowsName));
  rows_->setHorizontalHeaderLabels({toQt(edit::teach_text::kPhraseColumn),
                                    toQt(edit::teach_text::kTimesColumn),
                                    toQt(edit::teach_text::kWhenColumn), QString()});
  rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
  rows_->setSelectionMode(QAbstractItemView::SingleSelection);
  rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the answer line, as in any form.
  rows_->setTabKeyNavigation(false);
  rows_->verticalHeader()->hide();
  rows_->horizontalHeader()->setSectionResizeMode(kPhrase, QHeaderView::Stretch);
  rows_->horizontalHeader()->setSectionResizeMode(kTimes, QHeaderView::ResizeToContents);
  rows_->horizontalHeader()->setSectionResizeMode(kWhen, QHeaderView::ResizeToContents);
  rows_->horizontalHeader()->setSectionResizeMode(kMark, QHeaderView::ResizeToContents);
  layout->addWidget(rows_, 1);
  // setCurrentCell in showRows raises this signal too. Without the check a redraw would call
  // view_.select while showRows still holds a reference to the view's rows.
  connect(rows_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (!showing_) rowChosen(row);
  });
  // The box before a phrase marks it: marked rows are answered as one record.
  connect(rows_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (showing_ || item->column() != kPhrase) return;
    const auto row = static_cast<std::size_t>(item->row());
    // itemChanged tells that the item changed, not what changed, so the box is compared with the
    // view's mark. Toggling only on a difference keeps an already matching mark from being flipped
    // back.
    if ((item->checkState() == Qt::Checked) != view_.marked(row)) view_.toggleMark(row);
    enableActions();
  });

  auto* answerRow = new QHBoxLayout;
  auto* answerLabel = new QLabel(toQt(edit::teach_text::kAnswer), this);
  answer_ = new QLineEdit(this);
  answer_->setObjectName(QString::fromLatin1(kTeachAnswerName));
  answerLabel->setBuddy(answer_);
  answerRow->addWidget(answerLabel);
  answerRow->addWidget(answer_, 1);
  layout->addLayout(answerRow);
  // textEdited comes only from the person's editing, not from setText, so text copied from the
  // view into the line is not sent back as typed.
  connect(answer_, &QLineEdit::textEdited, this, [this](const QString& text) {
    view_.setTyped(fromQt(text));
    enableActions();
  });
  // Enter in the answer line teaches.
  connect(answer_, &QLineEdit::returnPressed, this, [this] { act(&TeachView::teach); });

  status_ = new QLabel(this);
  status_->setObjectName(QString::fromLatin1(kTeachStatusName));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  layout->addWidget(status_);

  auto* buttons = new QHBoxLayout;
  teach_ = addButton(buttons, teach_view_text::kTeach, kTeachTeachName, this);
  editor_ = addButton(buttons, teach_view_text::kOpenInEditor, kTeachEditorName, this);
  dismiss_ = addButton(buttons, teach_view_text::kDismiss, kTeachDismissName, this);
  accept_ = addButton(buttons, teach_view_text::kAccept, kTeachAcceptName, this);
  reject_ = addButton(buttons, teach_view_text::kReject, kTeachRejectName, this);
  buttons->addStretch(1);
  close_ = addButton(buttons, teach_view_text::kClose, kTeachCloseName, this);
  layout->addLayout(buttons);
  connect(teach_, &QPushButton::clicked, this, [this] { act(&TeachView::teach); });
  connect(dismiss_, &QPushButton::clicked, this, [this] { act(&TeachView::dismiss); });
  connect(accept_, &QPushButton::clicked, this, [this] { act(&TeachView::accept); });
  connect(reject_, &QPushButton::clicked, this, [this] { act(&TeachView::reject); });
  connect(editor_, &QPushButton::clicked, this, &TeachDialog::openInEditor);
  // Connected to close() rather than reject(), so that closeEvent gets to ask about the answer.
  connect(close_, &QPushButton::clicked, this, &QDialog::close);

  resize(720, 460);
  showRows();
  answer_->setFocus(Qt::OtherFocusReason);
}

// Redraws everything from the view. It needs the answer line, the status and the buttons to exist,
// so the constructor calls it after building them. setItem hands each new item to the table, which
// deletes the one it replaces.
void TeachDialog::showRows() {
  showing_ = true;
  const std::vector<edit::TeachRow>& rows = view_.rows();
  rows_->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const edit::TeachRow& row = rows[i];
    const int at = static_cast<int>(i);
    auto* phrase = new QTableWidgetItem(toQt(edit::phraseCell(row)));
    phrase->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    phrase->setCheckState(view_.marked(i) ? Qt::Checked : Qt::Unchecked);
    rows_->setItem(at, kPhrase, phrase);
    const bool unanswered = row.kind == edit::TeachRowKind::unanswered;
    // Only unanswered rows have a count and a last run to show; a proposal's row leaves both cells
    // blank and fills just the phrase and the mark.
    const std::pair<int, QString> cells[] = {
        {kTimes, unanswered ? toQt(edit::timesText(row.times)) : QString()},
        {kWhen, unanswered ? toQt(edit::runsAgoText(row.lastRun)) : QString()},
        {kMark, toQt(edit::markCell(row))}};
    for (const auto& [column, text] : cells) {
      auto* item = new QTableWidgetItem(text);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      rows_->setItem(at, column, item);
    }
  }
  // With no rows, index 0 already fails this check, so no cell is made current.
  if (view_.selected() < rows.size()) {
    rows_->setCurrentCell(static_cast<int>(view_.selected()), kPhrase);
  }
  const QString typed = toQt(view_.typed());
  // setText moves the cursor to the end and clears the undo history, so text that already matches
  // is left alone.
  if (answer_->text() != typed) answer_->setText(typed);
  const std::string& status = view_.status();
  status_->setText(toQt(status.empty() ? view_.emptyText() : status));
  showing_ = false;
  enableActions();
}

void TeachDialog::enableActions() {
  const bool any = !view_.targets().empty();
  // The size check comes first because the selection may name no row, as in an empty list; only
  // then is the row's kind read.
  const bool proposal = view_.selected() < view_.rows().size() &&
                        view_.rows()[view_.selected()].kind == edit::TeachRowKind::proposal;
  teach_->setEnabled(any);
  editor_->setEnabled(any);
  dismiss_->setEnabled(any);
  accept_->setEnabled(proposal);
  reject_->setEnabled(proposal);
}

void TeachDialog::rowChosen(int row) {
  // Qt reports -1 when no cell is current; cast to size_t it would become a huge index.
  if (row < 0) return;
  view_.select(static_cast<std::size_t>(row));
  // Moving onto a proposal fills the answer line with what was proposed.
  const QString typed = toQt(view_.typed());
  if (answer_->text() != typed) answer_->setText(typed);
  enableActions();
}

void TeachDialog::act(edit::TeachResult (TeachView::*action)()) {
  (view_.*action)();
  showRows();
}

void TeachDialog::openInEditor() {
  if (view_.targets().empty()) return;
  // Stored before accept(), since the caller reads it once exec() has returned. accept() does not
  // pass through closeEvent, so the person is not asked about the answer on this way out.
  editorRecord_ = view_.newRecordFields();
  accept();
}

bool TeachDialog::mayLeave() {
  if (!view_.leavingAsks()) return true;
  QMessageBox question(QMessageBox::Question, windowTitle(), toQt(teach_view_text::kUnsavedAnswer),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  question.button(QMessageBox::Yes)->setText(toQt(question_buttons::kYes));
  question.button(QMessageBox::No)->setText(toQt(question_buttons::kNo));
  question.button(QMessageBox::Cancel)->setText(toQt(question_buttons::kCancel));
  question.setDefaultButton(QMessageBox::Yes);
  // Esc or the question's close box counts as Cancel, which falls to the default case and keeps
  // the dialog open.
  question.setEscapeButton(QMessageBox::Cancel);
  switch (question.exec()) {
    case QMessageBox::Yes:
      // Kept open when the answer could not be saved, its reason shown.
      if (!view_.teach().done) {
        showRows();
        return false;
      }
      return true;
    case QMessageBox::No:
      return true;
    default:
      return false;
  }
}

void TeachDialog::closeEvent(QCloseEvent* event) {
  // Returns to the form when the person cancels or saving fails. A dialog already hidden closes
  // without a question.
  if (isVisible() && !mayLeave()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TeachDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog's own handling of Esc calls reject(), which would skip closeEvent and its question, so
  // the key is turned into close() here.
  if (event->matches(QKeySequence::Cancel)) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zorvan::qt
