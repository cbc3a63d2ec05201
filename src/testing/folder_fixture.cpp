/*
 * Gives each test a new, randomly named directory under the system's temporary folder and deletes
 * it when the test object is destroyed. The file helpers resolve names against folder while
 * cleanup starts from root, so a test may move folder to a subdirectory and still have everything
 * removed. Contents are written and read in binary mode, so line ends reach the disk unchanged.
 */
#include "testing/folder_fixture.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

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

FolderTest::FolderTest() {
  std::random_device random;
  root = std::filesystem::temp_directory_path() /
         ("zorvan-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(root);
  folder = root;
}

FolderTest::~FolderTest() {
  std::error_code ec;
  // Folders a test made unwritable or unreadable are opened up first.
  std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  for (auto entry = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && entry != std::filesystem::recursive_directory_iterator(); entry.increment(ec)) {
    // Permissions are widened before increment, which is the step that descends into the entry.
    // Links are skipped because permissions follows them and would change a target that may lie
    // outside root.
    if (entry->is_directory(ec) && !entry->is_symlink(ec)) {
      std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
  }
  std::filesystem::remove_all(root, ec);
}

void FolderTest::writeFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FolderTest::readFile(const std::string& name) const {
  std::ifstream in(folder / name, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  // An empty file sets failbit on bytes here, yet str() still returns "", which stays distinct
  // from "<missing>".
  bytes << in.rdbuf();
  return bytes.str();
}

bool FolderTest::fileExists(const std::string& name) const {
  return std::filesystem::exists(folder / name);
}

std::string FolderTest::path(const std::string& name) const {
  return coreName(folder) + "/" + name;
}

std::vector<std::string> FolderTest::folderListing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration order is unspecified, so sorting makes listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zorvan::testing
