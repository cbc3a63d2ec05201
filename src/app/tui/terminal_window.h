// The dialog's window in a terminal: the controls (menu bar, pane, status
// line, input line) as the platform the dialogue runs on, and the loop that
// turns keys into turns and menu commands.
#pragma once

#include <optional>
#include <string>

#include "app/tui/line_editor.h"
#include "app/tui/menu_navigator.h"
#include "app/tui/terminal.h"
#include "core/platform.h"
#include "dialogue/zorvan_dlg.h"

namespace zorvan::tui {

class TerminalWindow : public Platform {
 public:
  // terminal must outlive the window.
  explicit TerminalWindow(Terminal* terminal);

  // Handles keys until the dialog ends: through its cancel path (Escape,
  // Ctrl+C, a hang-up, SIGTERM) or the exit directive.
  void run(CZorvanDlg* dialog);

  // The controls hold exactly the Windows-1251 texts of the last refresh
  // (the input line as typed since), so reading them back gives what was
  // shown.
  void refresh(const ChatState& state) override;
  void readControls(ChatState* state) override;
  void focusInput() override;
  void setCaption(const std::string& caption) override;
  void endDialog() override;
  // The screen is already up to date when the wait begins. A request to
  // close cuts the wait short.
  void wait(int milliseconds) override;
  bool launchFile(const std::string& file, const std::string& folder) override;
  // Asks for the path in a box over the pane: Enter confirms (a relative path
  // is taken from the current folder), Escape cancels.
  FileChoice chooseFileToLaunch() override;
  std::time_t now() override;

 private:
  void redraw();
  // Handles one key; false when it was not a key of the input line.
  bool editLine(LineEditor* editor, const KeyEvent& key);
  void handleKey(const KeyEvent& key, CZorvanDlg* dialog);
  void handleMenuKey(const KeyEvent& key, CZorvanDlg* dialog);

  Terminal* terminal_;
  std::string caption_;
  std::string pane_;
  std::string status_;
  LineEditor input_;
  MenuNavigator menu_;
  std::optional<LineEditor> pathAnswer_;
  bool ended_ = false;
};

}  // namespace zorvan::tui
