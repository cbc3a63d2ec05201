/*
 * Drives one dialogue object over the temporary folder: start builds it, say and command feed it,
 * and the pane readers convert state.displayText back to UTF-8. Call start before say or command,
 * because both dereference dialog.
 */
#include "testing/program_folder_fixture.h"

#include <memory>

#include "log/log_files.h"
#include "text/cp1251.h"

namespace zorvan::testing {

ProgramFolderTest::ProgramFolderTest() {
  // Each test is a program run of its own: no log written by another.
  logWriter().forget();
}

void ProgramFolderTest::start() {
  state = ChatState();
  platform = FakePlatform();
  dialog = std::make_unique<CZorvanDlg>(&state, &platform);
  dialog->onInitDialog(coreName(folder));
}

void ProgramFolderTest::stop() {
  // A second stop finds dialog null and does nothing.
  if (dialog) dialog->onDestroy();
  dialog.reset();
}

void ProgramFolderTest::restart() {
  stop();
  start();
}

void ProgramFolderTest::say(std::string_view utf8Phrase) {
  platform.inputBox = utf8ToCp1251(utf8Phrase);
  dialog->onCommand(1001);
}

void ProgramFolderTest::command(int commandId) { dialog->onCommand(commandId); }

std::string ProgramFolderTest::lastPaneLine() const {
  std::string pane = state.displayText;
  // Otherwise rfind would stop at the final newline: "a\nb\n" is cut to "a\nb", which gives "b".
  if (!pane.empty() && pane.back() == '\n') pane.pop_back();
  const std::size_t start = pane.rfind('\n');
  return cp1251ToUtf8(start == std::string::npos ? pane : pane.substr(start + 1));
}

std::string ProgramFolderTest::paneUtf8() const { return cp1251ToUtf8(state.displayText); }

}  // namespace zorvan::testing
