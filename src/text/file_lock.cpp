#include "text/file_lock.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "text/text_file.h"

namespace zorvan {
namespace {

// Between two tries: short enough that a copy waiting behind an append
// hardly notices, long enough not to spin.
constexpr std::chrono::milliseconds kRetryPause{5};

// Beside the file that writes actually reach; nothing when none may.
std::optional<std::filesystem::path> lockPathFor(std::string_view path) {
  std::optional<std::filesystem::path> lock = writeTarget(hostPath(path));
  if (lock) *lock += ".lock";
  return lock;
}

}  // namespace

FileLock lockDataFile(std::string_view path) { return lockDataFile(path, fileSystem().lockWait()); }

FileLock lockDataFile(std::string_view path, std::chrono::milliseconds maxWait) {
  FileLock lock;
  const std::optional<std::filesystem::path> lockPath = lockPathFor(path);
  if (!lockPath) return lock;
  FileSystem& files = fileSystem();
  const FileSystem::Clock::time_point deadline = files.now() + maxWait;
  for (;;) {
    LockTry tried = files.tryLock(*lockPath);
    if (tried.held != nullptr) {
      lock.held_ = std::move(tried.held);
      return lock;
    }
    if (!tried.busy) return lock;
    const FileSystem::Clock::time_point now = files.now();
    if (now >= deadline) {
      lock.busy_ = true;
      return lock;
    }
    files.sleepFor(std::min<FileSystem::Clock::duration>(kRetryPause, deadline - now));
  }
}

}  // namespace zorvan
