// A throwaway program folder with the dialogue running in it, so a test reads
// like a conversation: say("привет"); EXPECT_EQ(lastBotLine(), ...).
// Texts given and returned in UTF-8 are converted at this edge, as a front
// end does; file contents are compared as raw bytes on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat_state.h"
#include "dialogue/zorvan_dlg.h"
#include "testing/fake_platform.h"
#include "testing/faulty_file_system.h"

namespace zorvan::testing {

// Windows-1251 bytes of a UTF-8 text, for building expected file contents.
std::string cp(std::string_view utf8);
// UTF-8 of Windows-1251 bytes, for readable failure messages.
std::string utf8(std::string_view cp1251);
// The host-native narrow form of a path, as the core holds the program folder.
std::string coreName(const std::filesystem::path& path);

class ProgramFolderTest : public ::testing::Test {
 protected:
  ProgramFolderTest();
  ~ProgramFolderTest() override;

  // Writes raw bytes to a file of the program folder.
  void writeFile(const std::string& name, std::string_view bytes);
  // Raw bytes of a file of the program folder; "<missing>" when there is none.
  std::string readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;
  // The name the core uses for a file of the program folder: the folder as
  // the system names it (bytes here, UTF-8 on Windows), "/" and name.
  std::string path(const std::string& name) const;
  // The names in the program folder, sorted.
  std::vector<std::string> folderListing() const;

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

  // The file system the core uses meanwhile: the host's, made to fail
  // when a test asks, with every fault cleared at the end.
  FaultyFileSystem faults;
  // The throwaway folder, removed with everything in it at the end. The
  // program folder is root unless a test moves it somewhere below root.
  std::filesystem::path root;
  std::filesystem::path folder;
  ChatState state;
  FakePlatform platform;
  std::unique_ptr<CZorvanDlg> dialog;
};

}  // namespace zorvan::testing
