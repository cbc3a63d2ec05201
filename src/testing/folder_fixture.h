// A throwaway program folder for tests of the files the program keeps
// there, and the conversions tests use to build and read those files. Texts
// given and returned in UTF-8 are converted at this edge, as a front end
// does; file contents are compared as raw bytes on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testing/faulty_file_system.h"

namespace zorvan::testing {

// Windows-1251 bytes of a UTF-8 text, for building expected file contents.
std::string cp(std::string_view utf8);
// UTF-8 of Windows-1251 bytes, for readable failure messages.
std::string utf8(std::string_view cp1251);
// The host-native narrow form of a path, as the core holds the program folder.
std::string coreName(const std::filesystem::path& path);

class FolderTest : public ::testing::Test {
 protected:
  FolderTest();
  ~FolderTest() override;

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

  // The file system the core uses meanwhile: the host's, made to fail
  // when a test asks, with every fault cleared at the end.
  FaultyFileSystem faults;
  // The throwaway folder, removed with everything in it at the end. The
  // program folder is root unless a test moves it somewhere below root.
  std::filesystem::path root;
  std::filesystem::path folder;
};

}  // namespace zorvan::testing
