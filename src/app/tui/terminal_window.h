// The dialog's window in a terminal: the controls (menu bar, pane, status
// line, input line) as the platform the dialogue runs on, and the
// conversation's view, whose keys turn into turns and menu commands. The
// menu, the knowledge editor, «Почему?» and the path box are views of their
// own, run by the same event pump.
#pragma once

#include <string>

#include "app/common/conversation_view.h"
#include "app/common/phrase_recall.h"
#include "app/common/posix_launch.h"
#include "app/tui/event_pump.h"
#include "app/tui/line_editor.h"
#include "app/tui/menu_controller.h"
#include "app/tui/menu_navigator.h"
#include "app/tui/terminal_io.h"
#include "core/platform.h"
#include "dialogue/zorvan_dlg.h"
#include "edit/edit_history.h"

namespace zorvan::tui {

class PathPrompt;

class TerminalWindow : public Platform, public Controller {
 public:
  // terminal must outlive the window. Launched programs that have ended are
  // collected while keys are awaited.
  explicit TerminalWindow(TerminalIo* terminal);

  // Handles keys and the mouse until the dialog ends: through its cancel
  // path (Escape, Ctrl+C, Ctrl+\, SIGTERM, a hang-up or the end of the
  // input) or the exit directive.
  // state is the dialogue's, which the knowledge editor changes.
  void run(CZorvanDlg* dialog, ChatState* state);

  // The controls hold exactly the Windows-1251 texts of the last refresh
  // (the input line as typed since), so reading them back gives what was
  // shown.
  void refresh(const Controls& controls) override;
  void readControls(Controls* controls) override;
  void focusInput() override;
  void setCaption(const std::string& caption) override;
  void endDialog() override;
  // The screen is already up to date when the wait begins. A request to
  // close cuts the wait short.
  void wait(int milliseconds) override;
  bool launchFile(const std::string& file, const std::string& folder) override;
  // Asks for the path in the path box (path_prompt.h).
  FileChoice chooseFileToLaunch() override;
  std::time_t now() override;

  // The conversation's screen, with the menu, the path box and a message
  // over it.
  void draw(CellGrid& grid) override;
  void onKey(const KeyEvent& key) override;
  bool done() const override { return ended_; }
  // Closes through the dialog's cancel path, which writes the files.
  bool onCloseRequest() override;

 private:
  void redraw() { pump_.redraw(*this); }
  void onConversationKey(const KeyEvent& key);
  void onMouse(const MouseEvent& mouse);
  // A menu command: the editor's views are the window's own, the rest go to
  // the dialogue.
  void runCommand(int command);
  // Lays the conversation out again when the pane's size changed.
  void fitConversation();
  // Moves the conversation's view by a key; redrawn when it moved.
  void scrollConversation(PaneKey key);

  EventPump pump_;
  std::string caption_;
  std::string pane_;
  // The conversation in view: the pane's text and what has left it.
  ConversationView conversation_;
  // The pane's inner size the conversation is laid out for.
  int laidOutColumns_ = -1;
  int laidOutRows_ = -1;
  std::string status_;
  // Whether the dialogue has shown its controls yet: from then on the hint
  // row reads the teaching stage of state_.
  bool shown_ = false;
  LineEditor input_;
  PhraseRecall recall_;
  MenuNavigator menu_;
  MenuController menuKeys_;
  PosixLauncher launcher_;
  // While run goes on: the dialog, its state for the menu's check marks,
  // the same state for the knowledge editor, and the dialogue's changes of
  // this run, for «Отменить правку» across every opening of the editor.
  CZorvanDlg* dialog_ = nullptr;
  const ChatState* state_ = nullptr;
  ChatState* editable_ = nullptr;
  edit::EditHistory* editHistory_ = nullptr;
  // The path box while it asks.
  PathPrompt* pathPrompt_ = nullptr;
  bool ended_ = false;
};

}  // namespace zorvan::tui
