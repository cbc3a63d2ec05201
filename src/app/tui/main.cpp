// zorvan-tui: the bot in a terminal. The program folder, where the knowledge
// files live, is the folder of this executable.
#include <clocale>
#include <string>

#include "app/tui/close_request.h"
#include "app/tui/terminal.h"
#include "app/tui/terminal_window.h"
#include "core/chat_state.h"
#include "core/pane.h"
#include "core/program_folder.h"
#include "dialogue/zorvan_dlg.h"

int main() {
  std::setlocale(LC_ALL, "");
  // Before curses starts, so that it leaves these signals to us.
  zorvan::tui::installCloseSignalHandlers();

  zorvan::ChatState state;
  zorvan::tui::Terminal terminal;
  zorvan::tui::TerminalWindow window(&terminal);
  zorvan::CZorvanDlg dialog(&state, &window);

  window.setCaption(std::string(zorvan::kCaption));
  window.refresh(state);
  dialog.onInitDialog(zorvan::executableFolder());
  window.run(&dialog);
  dialog.onDestroy();
  return 0;
}
