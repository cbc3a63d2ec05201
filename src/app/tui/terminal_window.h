// The dialog's window in a terminal: the controls (menu bar, pane, status
// line, input line) as the platform the dialogue runs on, and the loop that
// turns keys into turns and menu commands.
#pragma once

#include <optional>
#include <string>

#include "app/common/conversation_view.h"
#include "app/common/paste.h"
#include "app/common/phrase_recall.h"
#include "app/common/posix_launch.h"
#include "app/tui/line_editor.h"
#include "app/tui/menu_navigator.h"
#include "app/tui/terminal.h"
#include "core/platform.h"
#include "dialogue/zorvan_dlg.h"
#include "edit/edit_history.h"

namespace zorvan::tui {

class EditorForm;

class TerminalWindow : public Platform {
 public:
  // terminal must outlive the window.
  explicit TerminalWindow(Terminal* terminal);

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
  // Asks for the path in a box over the pane: Enter confirms (a relative path
  // is taken from the current folder), Escape cancels. A path the base
  // cannot store is refused with a message over the pane.
  FileChoice chooseFileToLaunch() override;
  std::time_t now() override;

 private:
  void redraw();
  // Handles one key; false when it was not a key of the line. A character
  // without a Windows-1251 byte is stored as `unmappable`.
  bool editLine(LineEditor* editor, const KeyEvent& key, char unmappable);
  // A pasted character: joined into the line as every front end joins a
  // paste; a tab becomes a blank too.
  void pasteInto(LineEditor* editor, const KeyEvent& key, char unmappable);
  // A pasted character into the editor form's focused line, by the editor
  // fields' rule: a line break pasted into the questions starts the next
  // question line. *message names the characters the paste left out.
  void pasteIntoForm(EditorForm* form, const KeyEvent& key, std::string* message);
  // Keys and events that act the same everywhere; true when key was one.
  bool handleCommonKey(const KeyEvent& key);
  void handleKey(const KeyEvent& key, CZorvanDlg* dialog);
  void handleMenuKey(const KeyEvent& key, CZorvanDlg* dialog);
  void handleMouse(const MouseEvent& mouse, CZorvanDlg* dialog);
  void handleConversationKey(const KeyEvent& key, CZorvanDlg* dialog);
  // A menu command: the editor's views are the window's own, the rest go to
  // the dialogue.
  void runCommand(int command, CZorvanDlg* dialog);

  // The knowledge editor over the whole screen until it is closed, with the
  // record of this text selected, if any.
  void runEditor(const std::string* record);
  // «Почему такой ответ?» over the whole screen until it is closed, or until
  // a record it names is opened in the editor.
  void runWhy();
  // The next key for a full-screen view, after the keys every view handles
  // alike; draw is called whenever the screen is due. Nothing once the
  // program is asked to close.
  template <typename Draw>
  std::optional<KeyEvent> viewKey(const Draw& draw);
  // Lays the conversation out again when the pane's size changed.
  void fitConversation();
  // Moves the conversation's view by a key; redrawn when it moved.
  void scrollConversation(PaneKey key);

  Terminal* terminal_;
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
  PosixLauncher launcher_;
  // The dialogue's state while run goes on, for the menu's check marks.
  const ChatState* state_ = nullptr;
  // The same state, for the knowledge editor while run goes on.
  ChatState* editable_ = nullptr;
  // The dialogue's changes of this run, for «Отменить правку» across every
  // opening of the editor, while run goes on.
  edit::EditHistory* editHistory_ = nullptr;
  std::optional<LineEditor> pathAnswer_;
  std::string notice_;  // Windows-1251; shown until the next key
  bool pasting_ = false;
  LineJoiner pasted_;
  // The rule of the editor field the paste under way goes to, from its
  // first character.
  std::optional<FieldPaster> fieldPasted_;
  bool dirty_ = false;  // the screen waits for a redraw
  bool ended_ = false;
};

}  // namespace zorvan::tui
