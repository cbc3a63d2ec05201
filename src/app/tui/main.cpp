// zorvan-tui: the bot in a terminal. The program folder, where the knowledge
// files live, is the folder of this executable.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/tui/close_request.h"
#include "app/tui/screen_check.h"
#include "app/tui/terminal.h"
#include "app/tui/terminal_window.h"
#include "core/chat_state.h"
#include "core/pane.h"
#include "dialogue/zorvan_dlg.h"
#include "text/cp1251.h"

namespace {

// The absolute path of the running executable, UTF-8 as the file system
// names it.
std::string executablePath(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.string();
  const std::filesystem::path guessed = std::filesystem::absolute(argv0, error);
  return error ? std::string(argv0) : guessed.lexically_normal().string();
}

}  // namespace

int main(int /*argc*/, char** argv) {
  std::setlocale(LC_ALL, "");
  // A terminal that cannot show the program gets one line on why, before
  // any file is read or written.
  if (const std::optional<std::string> problem = zorvan::tui::prepareScreen()) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }
  // Before curses starts, so that it leaves these signals to us.
  zorvan::tui::installCloseSignalHandlers();
  const std::string commandLine = "\"" + zorvan::utf8ToCp1251(executablePath(argv[0])) + "\"";

  zorvan::ChatState state;
  zorvan::tui::Terminal terminal;
  zorvan::tui::TerminalWindow window(&terminal);
  zorvan::CZorvanDlg dialog(&state, &window);

  window.setCaption(std::string(zorvan::kCaption));
  window.refresh(state);
  dialog.onInitDialog(commandLine);
  window.run(&dialog);
  dialog.onDestroy();
  return 0;
}
