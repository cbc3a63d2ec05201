#include "text/file_lock.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "text/text_file.h"
#include "text/write_faults.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace zorvan {
namespace {

std::chrono::milliseconds g_lockWait = kDefaultLockWait;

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

FileLock::FileLock(FileLock&& other) noexcept : busy_(other.busy_) {
#ifdef _WIN32
  handle_ = std::exchange(other.handle_, nullptr);
#else
  fd_ = std::exchange(other.fd_, -1);
#endif
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    busy_ = other.busy_;
#ifdef _WIN32
    handle_ = std::exchange(other.handle_, nullptr);
#else
    fd_ = std::exchange(other.fd_, -1);
#endif
  }
  return *this;
}

FileLock::~FileLock() { release(); }

void setLockWait(std::chrono::milliseconds maxWait) { g_lockWait = maxWait; }

FileLock lockDataFile(std::string_view path) { return lockDataFile(path, g_lockWait); }

#ifdef _WIN32

bool FileLock::held() const { return handle_ != nullptr; }

void FileLock::release() {
  if (handle_ == nullptr) return;
  OVERLAPPED whole{};
  UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &whole);
  CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

FileLock lockDataFile(std::string_view path, std::chrono::milliseconds maxWait) {
  FileLock lock;
  const std::optional<std::filesystem::path> lockPath = lockPathFor(path);
  if (!lockPath) return lock;
  // A link in the lock file's place is opened as itself, not followed.
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (!writeOpensFail()) {
    handle = CreateFileW(lockPath->c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                         OPEN_ALWAYS, flags, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    // A folder that cannot be written may still hold the lock file.
    handle =
        CreateFileW(lockPath->c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) return lock;
  const auto deadline = std::chrono::steady_clock::now() + maxWait;
  for (;;) {
    OVERLAPPED whole{};
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
      lock.handle_ = handle;
      return lock;
    }
    const DWORD error = GetLastError();
    const auto now = std::chrono::steady_clock::now();
    if (error != ERROR_LOCK_VIOLATION) break;
    if (now >= deadline) {
      lock.busy_ = true;
      break;
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kRetryPause, deadline - now));
  }
  CloseHandle(handle);
  return lock;
}

#else

bool FileLock::held() const { return fd_ >= 0; }

void FileLock::release() {
  if (fd_ < 0) return;
  // Closing the descriptor lets go of the lock.
  ::close(fd_);
  fd_ = -1;
}

FileLock lockDataFile(std::string_view path, std::chrono::milliseconds maxWait) {
  FileLock lock;
  const std::optional<std::filesystem::path> lockPath = lockPathFor(path);
  if (!lockPath) return lock;
  // O_NONBLOCK keeps a pipe put in the lock file's place from blocking the
  // open; it changes nothing for a file. O_NOFOLLOW: a link there is not
  // followed, so no file is ever made where it leads.
  const int flags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
  int fd = -1;
  if (!writeOpensFail()) fd = ::open(lockPath->c_str(), O_RDWR | O_CREAT | flags, 0666);
  // A folder that cannot be written may still hold the lock file.
  if (fd < 0) fd = ::open(lockPath->c_str(), O_RDONLY | flags);
  if (fd < 0) return lock;
  const auto deadline = std::chrono::steady_clock::now() + maxWait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock.fd_ = fd;
      return lock;
    }
    const int error = errno;
    if (error == EINTR) continue;
    const auto now = std::chrono::steady_clock::now();
    if (error != EWOULDBLOCK) break;
    if (now >= deadline) {
      lock.busy_ = true;
      break;
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kRetryPause, deadline - now));
  }
  ::close(fd);
  return lock;
}

#endif

}  // namespace zorvan
