// CZorvanDlg: the dialogue of the main window, without the window. A front
// end owns the real controls, implements Platform for them, and routes its
// events here: initialisation, Enter (command 1001), the menu commands, and
// the destruction of the window.
#pragma once

#include <string_view>

#include "core/platform.h"
#include "edit/edit_history.h"
#include "state/chat_state.h"

namespace zorvan {

class CZorvanDlg {
 public:
  // state and platform must outlive the dialogue.
  CZorvanDlg(ChatState* state, Platform* platform);

  // Runs the start-up sequence in programFolder, the folder of the running
  // program as the system names it (see ChatState::programFolder), then
  // focuses the input box.
  void onInitDialog(std::string_view programFolder);
  // Runs the shut-down sequence; only the first call does anything, so every
  // way of closing the window saves the files exactly once.
  void onDestroy();
  // The OK command never closes the dialog.
  void onOK() {}
  // Escape, the close box, Alt+F4: ends the dialog through its cancel path.
  void onCancel();

  // Routes command 1001 and the menu commands (see menu.h); an unknown
  // command, the empty menu-bar item among them, does nothing.
  void onCommand(int commandId);

  void processTurn();
  void toggleLearningMode();
  void reorderKnowledgeBase();
  void forgetLastTeaching();
  void insertDirective(std::string_view directive);
  void insertLaunchDirective();
  void insertLastPhrase();

  const ChatState& state() const { return *state_; }
  // The changes of this run that the knowledge editor's «Отменить правку»
  // takes back: the editor's own and the forgettings of the menu. Every
  // opening of the editor shares it.
  edit::EditHistory& editHistory() { return editHistory_; }
  bool shutDownDone() const { return shutDownDone_; }

 private:
  ChatState* state_;
  Platform* platform_;
  bool shutDownDone_ = false;
  edit::EditHistory editHistory_;
};

}  // namespace zorvan
