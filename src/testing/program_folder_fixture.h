// A throwaway program folder with the dialogue running in it, so a test reads
// like a conversation: say("привет"); EXPECT_EQ(lastBotLine(), ...).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "dialogue/zorvan_dlg.h"
#include "state/chat_state.h"
#include "testing/fake_platform.h"
#include "testing/folder_fixture.h"

namespace zorvan::testing {

class ProgramFolderTest : public FolderTest {
 protected:
  ProgramFolderTest();

  // Starts the dialogue in the folder, as a fresh program run.
  void start();
  // Closes it: the shut-down sequence.
  void stop();
  // stop(), then start() with fresh state: the next run of the program.
  void restart();

  // Types a UTF-8 phrase into the input box and presses Enter.
  void say(std::string_view utf8Phrase);
  // Runs a menu command.
  void command(int commandId);

  // The pane's last line in UTF-8, leading blank included, without its "\n".
  std::string lastPaneLine() const;
  // The pane in UTF-8.
  std::string paneUtf8() const;

  ChatState state;
  FakePlatform platform;
  std::unique_ptr<CZorvanDlg> dialog;
};

}  // namespace zorvan::testing
