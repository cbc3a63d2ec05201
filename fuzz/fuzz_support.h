// What the fuzz targets share: a check that stops the run with a message, a
// scratch program folder for the readers that take a file, and a platform
// that does nothing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "testing/null_platform.h"

// Like assert, but kept in optimised builds; libFuzzer saves the input that
// broke it.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace zorvan::fuzz {

// A folder of this process's own under the temporary folder, removed at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    std::error_code ec;
    // Memory rather than a disk where there is one: every run rewrites a
    // file, and a disk's file system may flush each rewrite.
    std::filesystem::path parent = "/dev/shm";
    if (!std::filesystem::is_directory(parent, ec))
      parent = std::filesystem::temp_directory_path(ec);
    path_ =
        (parent / ("zorvan-fuzz-" + std::to_string(random()) + std::to_string(random()))).string();
    std::filesystem::create_directories(path_, ec);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline const std::string& scratchFolder() {
  static const ScratchFolder folder;
  return folder.path();
}

// Writes bytes to a file of the scratch folder, as they would lie on disk.
inline void writeScratchFile(const char* fileName, const std::string& bytes) {
  std::FILE* file = std::fopen((scratchFolder() + fileName).c_str(), "wb");
  if (file == nullptr) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

using testing::NullPlatform;

}  // namespace zorvan::fuzz
