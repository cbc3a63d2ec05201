// «Почему такой ответ?»: the explanation of the bot's latest reply, read-only,
// and the records it names. «Открыть в редакторе» closes the dialog with the
// chosen record, for the window to open the editor on it. Showing it changes
// nothing: no reply, no file.
#pragma once

#include <QDialog>
#include <string>

#include "app/common/editor_session.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zorvan::qt {

// Object names of the controls, for finding them in tests.
inline constexpr const char* kWhyTextName = "whyText";
inline constexpr const char* kWhyRecordsName = "whyRecords";
inline constexpr const char* kWhyOpenName = "whyOpen";
inline constexpr const char* kWhyCloseName = "whyClose";

class WhyDialog : public QDialog {
  Q_OBJECT

 public:
  explicit WhyDialog(WhyView view, QWidget* parent = nullptr);

  // After the dialog was accepted: the text (Windows-1251) of the record to
  // open in the editor.
  const std::string& chosenRecord() const { return chosen_; }

 private:
  void openChosen();

  WhyView view_;
  std::string chosen_;
  QPlainTextEdit* text_ = nullptr;
  QListWidget* records_ = nullptr;
  QPushButton* open_ = nullptr;
};

}  // namespace zorvan::qt
