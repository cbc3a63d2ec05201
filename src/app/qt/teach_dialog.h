// «Чему научить?»: the phrases the bot did not understand and the answers
// kept for review, a row each, with the answer line and the buttons that
// teach, dismiss, accept or reject them. The rows, the marks and the words
// after each action are the shared TeachView's; this dialog draws them.
// «В редактор» closes the dialog with a new record's fields for the window
// to open the knowledge editor on.
#pragma once

#include <QDialog>
#include <optional>

#include "app/common/teach_view.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zorvan::qt {

// Object names of the controls, for finding them in tests.
inline constexpr const char* kTeachRowsName = "teachRows";
inline constexpr const char* kTeachAnswerName = "teachAnswer";
inline constexpr const char* kTeachStatusName = "teachStatus";
inline constexpr const char* kTeachTeachName = "teachTeach";
inline constexpr const char* kTeachEditorName = "teachEditor";
inline constexpr const char* kTeachDismissName = "teachDismiss";
inline constexpr const char* kTeachAcceptName = "teachAccept";
inline constexpr const char* kTeachRejectName = "teachReject";
inline constexpr const char* kTeachCloseName = "teachClose";

class TeachDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads the rows at once; state must outlive the dialog.
  explicit TeachDialog(ChatState* state, QWidget* parent = nullptr);

  // After the dialog was accepted: the new record to open in the editor.
  const std::optional<NewRecordFields>& editorRecord() const { return editorRecord_; }

  const TeachView& view() const { return view_; }

 protected:
  // The close box and Esc ask about an answer typed and not saved.
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showRows();
  void enableActions();
  void rowChosen(int row);
  void act(edit::TeachResult (TeachView::*action)());
  void openInEditor();
  // True when the dialog may close (asked when an answer is unsaved).
  bool mayLeave();

  TeachView view_;
  std::optional<NewRecordFields> editorRecord_;
  // The table is being filled from the view, not changed by the person.
  bool showing_ = false;

  QTableWidget* rows_ = nullptr;
  QLineEdit* answer_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* teach_ = nullptr;
  QPushButton* editor_ = nullptr;
  QPushButton* dismiss_ = nullptr;
  QPushButton* accept_ = nullptr;
  QPushButton* reject_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace zorvan::qt
