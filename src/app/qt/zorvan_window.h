// The main window: a fixed-size modal dialog with the conversation pane, the
// status line, the input box, a hidden default button and the menu bar. It is
// the dialogue's platform: the dialogue (CZorvanDlg) decides what to show,
// and this window shows it, reads it back, and routes Enter and the menu
// commands to it.
#pragma once

#include <QDialog>
#include <QString>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/common/conversation_view.h"
#include "app/common/look.h"
#include "app/common/phrase_recall.h"
#include "app/common/posix_launch.h"
#include "app/common/window_layout.h"
#include "app/qt/dialog_units.h"
#include "core/platform.h"
#include "dialogue/settings.h"
#include "dialogue/zorvan_dlg.h"
#include "state/chat_state.h"

class QAction;
class QEvent;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QResizeEvent;
class QWheelEvent;

namespace zorvan {
struct MenuItem;
}

namespace zorvan::qt {

class PaneLines;
class StaticText;

// Object names of the controls, for finding them (findChild) in tests.
inline constexpr const char* kPaneName = "pane";
inline constexpr const char* kStatusName = "status";
inline constexpr const char* kInputName = "input";
inline constexpr const char* kSayButtonName = "say";
// The earlier conversation of this run, shown over the pane while the person
// scrolls back.
inline constexpr const char* kEarlierName = "earlier";

class ZorvanWindow : public QDialog, public Platform {
  Q_OBJECT

 public:
  // Builds the window and runs the start-up sequence. The data files are read
  // and written in programFolder, named as the system names it (bytes).
  explicit ZorvanWindow(std::string programFolder, QWidget* parent = nullptr);
  // Runs the shut-down sequence if closing has not run it yet.
  ~ZorvanWindow() override;

  // Runs the shut-down sequence unless it has run: once, whichever way the
  // window closed. Called when the dialog ends and when its exec() returns.
  void finish();

  const ChatState& state() const { return state_; }
  // What the launch directive started.
  const PosixLauncher& launcher() const { return launcher_; }
  const DialogBaseUnits& baseUnits() const { return units_; }
  // Whether the earlier conversation is shown over the pane.
  bool showingEarlier() const;
  // The font size of the pane, the status line and the input box, in
  // percent of the design's.
  int zoom() const { return zoom_; }

  // The OK command: the window stays open.
  void accept() override;
  // Escape, the close box and Alt+F4: the dialogue's cancel path.
  void reject() override;
  // Ends the dialog. When a command is running (the exit directive ends the
  // dialog from inside a turn), the shut-down waits until it has returned.
  void done(int result) override;

  // Platform.
  void refresh(const Controls& controls) override;
  void readControls(Controls* controls) override;
  void focusInput() override;
  void setCaption(const std::string& caption) override;
  void endDialog() override;
  void wait(int milliseconds) override;
  bool launchFile(const std::string& file, const std::string& folder) override;
  FileChoice chooseFileToLaunch() override;
  std::time_t now() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildControls();
  void buildMenu(QMenu* menu, const MenuItem& item);
  void applyColours();
  // Runs one command of the dialogue (Enter, a menu item).
  void runCommand(int commandId);
  // The knowledge editor, modal, with this record (Windows-1251) selected
  // when it is given; and «Почему такой ответ?», from which the editor opens
  // on a record it names. Neither changes the conversation.
  void openEditor(const std::string& record);
  void openWhy();
  void openWhatToTeach();
  // The input box's placeholder: what Enter does with the next phrase while
  // the box is empty (how to begin, an answer to be taught). Changes nothing
  // that the dialogue reads back.
  void showTeachingHint();
  // Puts the check marks of the checkable menu items in line with the state.
  void showChecks();
  // A menu of the bar has closed (Escape, a click elsewhere, an item
  // chosen): the keyboard goes back to the input box, never left with the
  // menu bar, unless another menu, an item of the bar moved to with the
  // arrow keys, or a dialog has taken it.
  void menuClosed(const QMenu* menu);
  // SIGTERM, SIGHUP or SIGINT: whatever dialog is open over the window is
  // cancelled, then the window takes its cancel path.
  void closeOnSignal();

  // Up and Down in the input box: an earlier or a later phrase of this run.
  void recallPhrase(bool older);
  // Scrolls the view of the conversation by lines (negative: back). The
  // earlier conversation (the log buffer followed by the pane's text) is
  // shown in the pane's place until the view comes back to the pane.
  void scrollConversation(long lines);
  // A key of the view (PgUp, PgDn, Home, End).
  void pressConversation(PaneKey key);
  // Lays the conversation out again when the pane's width, height or font
  // changed, then draws what is in view.
  void fitConversation();
  void showConversation();
  // The wheel over the pane: kWheelLines a notch, touchpad turns added up.
  void scrollByWheel(QWheelEvent* event);
  // Back to the pane and its newest lines.
  void showNewest();
  // Places the controls for the window's size and zoom.
  void layOutControls();
  // Shows the controls' text at percent of the design's font size; a change
  // the person made (changeZoom) is also kept for the next run.
  void applyZoom(int percent);
  void changeZoom(int percent);

  ChatState state_;
  // The controls at the design's size and font, in pixels below the menu
  // bar, and the zoom they are shown at.
  WindowDesign design_;
  int zoom_ = kDesignZoom;
  CZorvanDlg dialogue_;
  DialogBaseUnits units_;

  QMenuBar* menuBar_ = nullptr;
  struct CheckableItem {
    QAction* action;
    int command;
  };
  std::vector<CheckableItem> checkable_;
  PaneLines* pane_ = nullptr;
  StaticText* status_ = nullptr;
  QLineEdit* input_ = nullptr;
  QPushButton* sayButton_ = nullptr;
  PaneLines* earlier_ = nullptr;

  PhraseRecall recall_;
  ConversationView conversation_;
  PosixLauncher launcher_;
  // What the conversation is laid out for: the pane's size and font.
  QSize laidOutSize_;
  QString laidOutFont_;

  // The texts of the pane and the status line as last shown, in
  // Windows-1251: reading the controls back gives exactly these bytes.
  std::string paneText_;
  std::string statusText_;

  // Commands running (a file dialog runs its own event loop, so they nest).
  int commandDepth_ = 0;
  bool ended_ = false;
};

}  // namespace zorvan::qt
