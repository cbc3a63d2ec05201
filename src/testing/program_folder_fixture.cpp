#include "testing/program_folder_fixture.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "log/log_files.h"
#include "text/cp1251.h"

namespace zorvan::testing {

std::string cp(std::string_view utf8) { return utf8ToCp1251(utf8); }
std::string utf8(std::string_view cp1251) { return cp1251ToUtf8(cp1251); }

std::string coreName(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
#else
  return path.string();
#endif
}

ProgramFolderTest::ProgramFolderTest() {
  std::random_device random;
  root = std::filesystem::temp_directory_path() /
         ("zorvan-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(root);
  folder = root;
  // Each test is a program run of its own: no log written by another.
  logWriter().forget();
}

ProgramFolderTest::~ProgramFolderTest() {
  std::error_code ec;
  // Folders a test made unwritable or unreadable are opened up first.
  std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  for (auto entry = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && entry != std::filesystem::recursive_directory_iterator(); entry.increment(ec)) {
    if (entry->is_directory(ec) && !entry->is_symlink(ec)) {
      std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
  }
  std::filesystem::remove_all(root, ec);
}

void ProgramFolderTest::writeFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramFolderTest::readFile(const std::string& name) const {
  std::ifstream in(folder / name, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool ProgramFolderTest::fileExists(const std::string& name) const {
  return std::filesystem::exists(folder / name);
}

std::string ProgramFolderTest::path(const std::string& name) const {
  return coreName(folder) + "/" + name;
}

std::vector<std::string> ProgramFolderTest::folderListing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void ProgramFolderTest::start() {
  state = ChatState();
  platform = FakePlatform();
  dialog = std::make_unique<CZorvanDlg>(&state, &platform);
  dialog->onInitDialog(coreName(folder));
}

void ProgramFolderTest::stop() {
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
  if (!pane.empty() && pane.back() == '\n') pane.pop_back();
  const std::size_t start = pane.rfind('\n');
  return cp1251ToUtf8(start == std::string::npos ? pane : pane.substr(start + 1));
}

std::string ProgramFolderTest::paneUtf8() const { return cp1251ToUtf8(state.displayText); }

}  // namespace zorvan::testing
