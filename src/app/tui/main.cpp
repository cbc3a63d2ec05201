// zorvan-tui: the bot in a terminal. The program folder, where the knowledge
// files live, is the folder of this executable.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "app/common/usage.h"
#include "app/tui/close_request.h"
#include "app/tui/launcher.h"
#include "app/tui/screen_check.h"
#include "app/tui/terminal.h"
#include "app/tui/terminal_window.h"
#include "core/chat_state.h"
#include "core/pane.h"
#include "core/program_folder.h"
#include "dialogue/zorvan_dlg.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // --help and --version answer without a terminal and touch no file.
  if (const std::optional<int> status = zorvan::handleCommandLine(
          zorvan::FrontEnd::terminal, "zorvan-tui",
          std::span<const char* const>(argv + 1, static_cast<std::size_t>(std::max(argc - 1, 0))),
          zorvan::executableFolder(), stdout, stderr)) {
    return *status;
  }
  // A terminal that cannot show the program gets one line on why, before
  // any file is read or written.
  if (const std::optional<std::string> problem = zorvan::tui::prepareScreen()) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }
  // Before curses starts, so that it leaves these signals to us.
  zorvan::tui::installCloseSignalHandlers();

  zorvan::ChatState state;
  zorvan::tui::Terminal terminal;
  zorvan::tui::TerminalWindow window(&terminal, zorvan::tui::reapLaunchedPrograms);
  zorvan::CZorvanDlg dialog(&state, &window);

  window.setCaption(std::string(zorvan::kCaption));
  window.refresh(state);
  dialog.onInitDialog(zorvan::executableFolder());
  window.run(&dialog, &state);
  dialog.onDestroy();
  return 0;
}
