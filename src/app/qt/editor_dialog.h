// «Править базу»: the knowledge editor over the window. A search line that
// filters the list as the person types, with the count «N из M» beside it;
// the list of the records it finds, one row each in the base's order; the
// form of the selected record; and the actions, each saved to the base at
// once: Сохранить, Удалить (after one question), Новая запись, Отменить
// правку (Ctrl+Z), Закрыть. Every result is told in the message line.
// Typing in the form that saving would keep is never dropped without a
// word: before another record, a new one or the close takes the form, the
// person is asked to save it, drop it or stay.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <string>
#include <string_view>

#include "app/common/editor_session.h"
#include "state/chat_state.h"

class QCheckBox;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace zorvan::qt {

class RecordTableModel;

// Object names of the editor's controls, for finding them in tests.
inline constexpr const char* kEditorSearchName = "editorSearch";
inline constexpr const char* kEditorCountName = "editorCount";
inline constexpr const char* kEditorListName = "editorList";
inline constexpr const char* kEditorAnswerName = "editorAnswer";
inline constexpr const char* kEditorQuestionsName = "editorQuestions";
inline constexpr const char* kEditorDirectiveName = "editorDirective";
inline constexpr const char* kEditorSaveName = "editorSave";
inline constexpr const char* kEditorDeleteName = "editorDelete";
inline constexpr const char* kEditorAddName = "editorAdd";
inline constexpr const char* kEditorUndoName = "editorUndo";
inline constexpr const char* kEditorCloseName = "editorClose";
inline constexpr const char* kEditorMessageName = "editorMessage";

class EditorDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads the base at once; state must outlive the dialog. Changes go to the
  // base and to the bot's memory through state.
  // history is the run's undo list (see EditorSession).
  explicit EditorDialog(ChatState* state, edit::EditHistory* history = nullptr,
                        QWidget* parent = nullptr);
  ~EditorDialog() override;

  // Selects the record with this text (Windows-1251), clearing a search that
  // hides it; false when the base no longer has it.
  bool selectRecord(std::string_view record);

  const EditorSession& session() const { return session_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The close box, Закрыть and Esc ask about unsaved typing first; reject()
  // does not, so a close of the whole program never waits on the question.
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildControls();
  void search(const QString& text);
  // The list, the count and the selection as the session has them now;
  // the form shows the selection again when refillForm is set, and keeps
  // what the person typed when not.
  void showRows(bool refillForm);
  // The person chose the row shown at this place.
  void rowChosen(int shownRow);
  // The form goes to the record chosen in the list while it held unsaved
  // typing, if the person answers the question so.
  void leaveFormForChosenRow();
  // Whether the form's fields hold typing that saving would keep.
  bool formUnsaved() const;
  // True when the form may be left (see zorvan::mayLeaveForm): nothing
  // unsaved, or the person answered so. Нет refills the form from its record.
  bool mayLeaveForm(FormExit exit = FormExit::away);
  // Asks editor_text::kUnsaved.
  Answer askAboutUnsaved();
  // A question with Да, Нет and Отмена (Esc): QMessageBox::Yes, No or Cancel.
  int askYesNoCancel(QMessageBox::Icon icon, std::string_view text,
                     QMessageBox::StandardButton byEnter);
  // Asks what to do with typing whose record another copy of the program
  // changed or removed (the question text is the session's).
  Answer askAboutConflict(const std::string& text);
  // A saved record another set always answers: the person is offered that
  // set (Да / Нет), and the form follows the record.
  void offerJoin(const FormResult& saved);
  // The form shows the selected record, or nothing.
  void fillForm();
  void enableActions();
  void showMessage(std::string_view cp1251);

  void save();
  // Saves or adds the form's record; false when nothing was written.
  bool saveForm();
  void removeSelected();
  void startNewRecord();
  void undo();

  EditorSession session_;
  RecordTableModel* model_ = nullptr;
  // The form holds a new record, not the selected one: saving adds it.
  bool adding_ = false;
  // The list's selection is being set from the session, not by the person.
  bool showing_ = false;
  // The record chosen in the list while the form held unsaved typing, until
  // the question about it is answered; npos when none.
  std::size_t chosenRow_ = EditorSession::npos;

  QLineEdit* search_ = nullptr;
  QLabel* count_ = nullptr;
  QTableView* list_ = nullptr;
  QLineEdit* answer_ = nullptr;
  QPlainTextEdit* questions_ = nullptr;
  QCheckBox* directive_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* undo_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* message_ = nullptr;
};

}  // namespace zorvan::qt
