#include "app/qt/editor_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "app/common/paste.h"
#include "app/common/question_buttons.h"
#include "app/qt/editor_fields.h"
#include "app/qt/qt_text.h"
#include "app/qt/record_table_model.h"
#include "edit/record_rules.h"

namespace zorvan::qt {
namespace {

using namespace zorvan::literals;

// The button a question was closed with; closed without one (Esc, the
// close box, a closing program): Отмена.
Answer answerOf(int button) {
  if (button == QMessageBox::Yes) return Answer::yes;
  if (button == QMessageBox::No) return Answer::no;
  return Answer::cancel;
}

QPushButton* makeButton(std::string_view text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(toQt(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  // Enter in a field never presses a button that changes the base by itself.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

EditorDialog::EditorDialog(ChatState* state, edit::EditHistory* history, QWidget* parent)
    : QDialog(parent), session_(state, history) {
  setWindowTitle(toQt(editor_text::kTitle));
  setModal(true);
  buildControls();
  showRows(true);
  if (session_.readOnly()) showMessage(session_.readOnlyText());
  search_->setFocus(Qt::OtherFocusReason);
}

EditorDialog::~EditorDialog() = default;

void EditorDialog::buildControls() {
  auto* layout = new QVBoxLayout(this);

  auto* searchRow = new QHBoxLayout;
  auto* searchLabel = new QLabel(toQt(editor_text::kSearch), this);
  search_ = new QLineEdit(this);
  search_->setObjectName(QString::fromLatin1(kEditorSearchName));
  search_->setClearButtonEnabled(true);
  searchLabel->setBuddy(search_);
  count_ = new QLabel(this);
  count_->setObjectName(QString::fromLatin1(kEditorCountName));
  searchRow->addWidget(searchLabel);
  searchRow->addWidget(search_, 1);
  searchRow->addWidget(count_);
  layout->addLayout(searchRow);
  connect(search_, &QLineEdit::textChanged, this, &EditorDialog::search);

  model_ = new RecordTableModel(&session_, this);
  list_ = new QTableView(this);
  list_->setObjectName(QString::fromLatin1(kEditorListName));
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setWordWrap(false);
  list_->setAlternatingRowColors(true);
  list_->setTabKeyNavigation(false);
  // Rows of one fixed height: the view never measures the rows it does not
  // show, however large the base.
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
  QHeaderView* columns = list_->horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setStretchLastSection(true);
  columns->resizeSection(
      RecordTableModel::kSet,
      columns->fontMetrics().horizontalAdvance(toQt(editor_text::kSetColumn)) + 24);
  columns->resizeSection(RecordTableModel::kAnswer, 360);
  layout->addWidget(list_, 1);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!showing_ && current.isValid()) rowChosen(current.row());
          });
  // Delete on the list removes the selected record, after the question.
  auto* deleteKey = new QShortcut(QKeySequence::Delete, list_);
  deleteKey->setContext(Qt::WidgetShortcut);
  connect(deleteKey, &QShortcut::activated, this, &EditorDialog::removeSelected);

  // A paste that leaves characters out says which in the message line.
  const auto sayDropped = [this](const std::u32string& dropped) {
    message_->setText(QString::fromStdString(droppedInPasteMessage(dropped)));
  };
  auto* answerLabel = new QLabel(toQt(editor_text::kAnswer), this);
  answer_ = new AnswerLine(sayDropped, this);
  answer_->setObjectName(QString::fromLatin1(kEditorAnswerName));
  answerLabel->setBuddy(answer_);
  auto* questionsLabel = new QLabel(toQt(editor_text::kQuestions), this);
  questions_ = new QuestionLines(sayDropped, this);
  questions_->setObjectName(QString::fromLatin1(kEditorQuestionsName));
  questions_->setTabChangesFocus(true);
  questions_->setFixedHeight(questions_->fontMetrics().lineSpacing() * 5 + 12);
  questionsLabel->setBuddy(questions_);
  directive_ = new QCheckBox(toQt(editor_text::kDirective), this);
  directive_->setObjectName(QString::fromLatin1(kEditorDirectiveName));
  layout->addWidget(answerLabel);
  layout->addWidget(answer_);
  layout->addWidget(questionsLabel);
  layout->addWidget(questions_);
  layout->addWidget(directive_);
  // Enter in the answer saves, as Сохранить does.
  connect(answer_, &QLineEdit::returnPressed, this, &EditorDialog::save);

  auto* buttons = new QHBoxLayout;
  save_ = makeButton(editor_text::kSave, kEditorSaveName, this);
  delete_ = makeButton(editor_text::kDelete, kEditorDeleteName, this);
  delete_->setToolTip(QKeySequence(QKeySequence::Delete).toString(QKeySequence::NativeText));
  add_ = makeButton(editor_text::kAdd, kEditorAddName, this);
  undo_ = makeButton(editor_text::kUndo, kEditorUndoName, this);
  undo_->setToolTip(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText));
  close_ = makeButton(editor_text::kClose, kEditorCloseName, this);
  for (QPushButton* button : {save_, delete_, add_, undo_}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  layout->addLayout(buttons);
  connect(save_, &QPushButton::clicked, this, &EditorDialog::save);
  connect(delete_, &QPushButton::clicked, this, &EditorDialog::removeSelected);
  connect(add_, &QPushButton::clicked, this, &EditorDialog::startNewRecord);
  connect(undo_, &QPushButton::clicked, this, &EditorDialog::undo);
  connect(close_, &QPushButton::clicked, this, [this] { close(); });

  message_ = new QLabel(this);
  message_->setObjectName(QString::fromLatin1(kEditorMessageName));
  message_->setWordWrap(true);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  message_->setMinimumHeight(message_->fontMetrics().lineSpacing() * 2);
  layout->addWidget(message_);

  // Ctrl+Z anywhere in the editor takes back the last change to the base,
  // except in a form field that has typing of its own to take back first
  // (see eventFilter).
  auto* undoKey = new QShortcut(QKeySequence::Undo, this);
  connect(undoKey, &QShortcut::activated, this, &EditorDialog::undo);
  search_->installEventFilter(this);
  answer_->installEventFilter(this);
  questions_->installEventFilter(this);

  if (session_.readOnly()) {
    answer_->setReadOnly(true);
    questions_->setReadOnly(true);
    directive_->setEnabled(false);
  }
  resize(860, 620);
}

bool EditorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
    // A field that takes the key undoes its own typing; one that does not
    // leaves it to the editor's Отменить правку. The search line is no
    // change to the base: the key always goes to the editor there.
    const bool ownTyping = (watched == answer_ && answer_->isUndoAvailable()) ||
                           (watched == questions_ && questions_->document()->isUndoAvailable());
    if (!ownTyping) {
      event->ignore();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void EditorDialog::closeEvent(QCloseEvent* event) {
  if (isVisible() && !mayLeaveForm()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void EditorDialog::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool EditorDialog::selectRecord(std::string_view record) {
  if (!session_.selectRecord(record)) return false;
  adding_ = false;
  if (session_.query().empty() && !search_->text().isEmpty()) {
    // The search hid the record: it is cleared, and clearing it must keep
    // this selection.
    const QSignalBlocker quiet(search_);
    search_->clear();
  }
  showRows(true);
  return true;
}

void EditorDialog::search(const QString& text) {
  showRows(session_.searchFor(fromQt(text), adding_ || formUnsaved()));
}

void EditorDialog::showRows(bool refillForm) {
  model_->sessionChanged();
  count_->setText(toQt(session_.countText()));
  const std::size_t at = session_.selectedShownIndex();
  showing_ = true;
  if (at != EditorSession::npos && !adding_) {
    const QModelIndex index = model_->index(static_cast<int>(at), RecordTableModel::kAnswer);
    list_->setCurrentIndex(index);
    list_->scrollTo(index);
  } else {
    list_->setCurrentIndex(QModelIndex());
    list_->clearSelection();
  }
  showing_ = false;
  if (refillForm) fillForm();
  enableActions();
}

void EditorDialog::rowChosen(int shownRow) {
  if (shownRow < 0 || static_cast<std::size_t>(shownRow) >= session_.shown().size()) return;
  const std::size_t record = session_.shown()[static_cast<std::size_t>(shownRow)];
  if (formUnsaved()) {
    // Asked once the list has finished with the click or key that chose
    // the row; the latest row chosen meanwhile is the one asked for.
    if (chosenRow_ == EditorSession::npos) {
      QTimer::singleShot(0, this, &EditorDialog::leaveFormForChosenRow);
    }
    chosenRow_ = record;
    return;
  }
  adding_ = false;
  session_.select(record);
  fillForm();
  enableActions();
}

void EditorDialog::leaveFormForChosenRow() {
  const std::size_t record = chosenRow_;
  chosenRow_ = EditorSession::npos;
  // Closed meanwhile (the program is closing): nothing to ask.
  if (!isVisible()) return;
  if (record < session_.recordCount() && mayLeaveForm()) {
    adding_ = false;
    session_.select(record);
    showRows(true);
    return;
  }
  // Staying: the list selects the form's record again.
  showRows(false);
}

bool EditorDialog::formUnsaved() const {
  return session_.formUnsaved(fromQtExactly(answer_->text()),
                              fromQtExactly(questions_->toPlainText()), directive_->isChecked(),
                              adding_);
}

bool EditorDialog::mayLeaveForm(FormExit exit) {
  return zorvan::mayLeaveForm(
      formUnsaved(), exit, [this] { return askAboutUnsaved(); }, [this] { return saveForm(); },
      [this] { fillForm(); });
}

Answer EditorDialog::askAboutUnsaved() {
  return answerOf(askYesNoCancel(QMessageBox::Question, editor_text::kUnsaved, QMessageBox::Yes));
}

int EditorDialog::askYesNoCancel(QMessageBox::Icon icon, std::string_view text,
                                 QMessageBox::StandardButton byEnter) {
  QMessageBox question(icon, windowTitle(), toQt(text),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  question.button(QMessageBox::Yes)->setText(toQt(question_buttons::kYes));
  question.button(QMessageBox::No)->setText(toQt(question_buttons::kNo));
  question.button(QMessageBox::Cancel)->setText(toQt(question_buttons::kCancel));
  question.setDefaultButton(byEnter);
  question.setEscapeButton(QMessageBox::Cancel);
  // Closed without an answer (Esc, the close box, a closing program):
  // Отмена.
  return question.exec();
}

void EditorDialog::fillForm() {
  const std::size_t row = session_.selected();
  const bool shows = !adding_ && row < session_.recordCount();
  session_.openForm(shows ? row : EditorSession::npos);
  if (!shows) {
    answer_->clear();
    questions_->clear();
    directive_->setChecked(false);
    return;
  }
  answer_->setText(toQt(session_.answerField(row)));
  questions_->setPlainText(toQt(session_.questionsField(row)));
  directive_->setChecked(session_.directiveField(row));
}

void EditorDialog::enableActions() {
  const bool writable = !session_.readOnly();
  const bool recordShown = !adding_ && session_.selected() < session_.recordCount();
  // A form whose record another copy removed can still be saved (as a new
  // record, once the person says so).
  save_->setEnabled(writable && (adding_ || recordShown || !session_.formIsNew()));
  delete_->setEnabled(writable && recordShown);
  add_->setEnabled(writable);
  undo_->setEnabled(writable);
}

void EditorDialog::showMessage(std::string_view cp1251) { message_->setText(toQt(cp1251)); }

void EditorDialog::save() { saveForm(); }

bool EditorDialog::saveForm() {
  if (session_.readOnly()) {
    showMessage(session_.readOnlyText());
    return false;
  }
  if (!adding_ && session_.formIsNew()) return false;
  const std::optional<std::string> answer = fromQtExactly(answer_->text());
  const std::optional<std::string> questions = fromQtExactly(questions_->toPlainText());
  if (!answer || !questions) {
    showMessage(edit::notInCodePageMessage());
    return false;
  }
  const bool directive = directive_->isChecked();
  FormResult result = session_.saveForm(*answer, *questions, directive);
  // Another copy of the program changed or removed the form's record
  // meanwhile: the person decides, and is asked again should it happen
  // once more before the answer is written.
  while (result.conflict != edit::Conflict::none) {
    result =
        session_.resolveConflict(askAboutConflict(result.message), *answer, *questions, directive);
  }
  showMessage(result.message);
  if (result.saved || result.refill) adding_ = false;
  // A refused draft stays in the form for the person to put right.
  showRows(result.saved || result.refill);
  if (result.saved && !result.joinOffer.empty()) offerJoin(result);
  return result.saved;
}

void EditorDialog::offerJoin(const FormResult& saved) {
  QMessageBox question(QMessageBox::Question, windowTitle(),
                       toQt(saved.message + "\n\n" + saved.joinOffer),
                       QMessageBox::Yes | QMessageBox::No, this);
  question.button(QMessageBox::Yes)->setText(toQt(question_buttons::kYes));
  question.button(QMessageBox::No)->setText(toQt(question_buttons::kNo));
  question.setDefaultButton(QMessageBox::Yes);
  question.setEscapeButton(QMessageBox::No);
  const Answer answer = question.exec() == QMessageBox::Yes ? Answer::yes : Answer::no;
  const FormResult joined = session_.joinSet(answer);
  if (answer != Answer::yes) return;
  showMessage(joined.message);
  showRows(true);
}

Answer EditorDialog::askAboutConflict(const std::string& text) {
  // Nothing is written over another copy's change by Enter alone.
  return answerOf(askYesNoCancel(QMessageBox::Warning, text, QMessageBox::Cancel));
}

void EditorDialog::removeSelected() {
  const std::size_t row = session_.selected();
  if (session_.readOnly() || adding_ || row >= session_.recordCount()) return;
  QMessageBox question(QMessageBox::Question, windowTitle(), toQt(session_.confirmRemoveText(row)),
                       QMessageBox::Yes | QMessageBox::No, this);
  question.button(QMessageBox::Yes)->setText(toQt(question_buttons::kYes));
  question.button(QMessageBox::No)->setText(toQt(question_buttons::kNo));
  question.setDefaultButton(QMessageBox::No);
  if (question.exec() != QMessageBox::Yes) return;
  const edit::EditResult result = session_.remove(row);
  showMessage(result.message);
  showRows(true);
}

void EditorDialog::startNewRecord() {
  if (session_.readOnly() || !mayLeaveForm()) return;
  adding_ = true;
  session_.select(EditorSession::npos);
  showRows(true);
  showMessage({});
  answer_->setFocus(Qt::OtherFocusReason);
}

void EditorDialog::undo() {
  if (session_.readOnly()) {
    showMessage(session_.readOnlyText());
    return;
  }
  // Taking back a change refills the form, so unsaved typing there is
  // asked about first; the typing is dropped even when there is nothing to
  // take back.
  if (!mayLeaveForm(FormExit::undo)) return;
  const edit::EditResult result = session_.undo();
  showMessage(result.message);
  if (!result.saved) {
    // The list may have been read again; the form keeps what it holds.
    showRows(false);
    return;
  }
  adding_ = false;
  showRows(true);
}

}  // namespace zorvan::qt
