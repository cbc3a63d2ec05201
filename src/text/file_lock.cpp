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
#include <sys/stat.h>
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
                         fileCreationFails() ? OPEN_EXISTING : OPEN_ALWAYS, flags, nullptr);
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

namespace {

// What the lock file's name may stand for and be locked as it is: a file,
// and, as they come, a folder or a pipe. A link is never followed, and a
// socket or a device is not opened: each is replaced by a file.
bool carriesLock(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode) || S_ISFIFO(mode); }

enum class Taken { held, busy, failed };

// Takes the lock on fd, trying again until the deadline while another
// holds it.
Taken takeLock(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Taken::held;
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK) return Taken::failed;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return Taken::busy;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kRetryPause, deadline - now));
  }
}

// Opens what stands at the lock file's name, creating a file when nothing
// does; -1 when it cannot be opened, with *replace set when it must give way
// to a file first.
int openLockFile(const std::filesystem::path& lockPath, bool* replace) {
  *replace = false;
  struct stat info = {};
  if (::lstat(lockPath.c_str(), &info) == 0 && !carriesLock(info.st_mode)) {
    *replace = true;
    return -1;
  }
  // O_NONBLOCK keeps a pipe in the lock file's place from blocking the open;
  // it changes nothing for a file. O_NOFOLLOW: a link put there meanwhile
  // is not followed, so no file is ever made where it leads.
  const int flags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
  int fd = -1;
  if (!writeOpensFail()) {
    const int create = fileCreationFails() ? 0 : O_CREAT;
    fd = ::open(lockPath.c_str(), O_RDWR | create | flags, 0666);
  }
  // A folder that cannot be written may still hold the lock file.
  if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | flags);
  if (fd < 0 && errno == ELOOP) *replace = true;
  return fd;
}

// Puts an empty file of the folder's own at the lock file's name, in place
// of what stands there and cannot carry a lock; the link itself goes, what
// it leads to is not touched. Copies of the program doing this at the same
// moment take turns through a lock on the folder, so that none of them
// removes a lock file that another has just made and locked.
Taken replaceLockFile(const std::filesystem::path& lockPath,
                      std::chrono::steady_clock::time_point deadline) {
  if (fileCreationFails()) return Taken::failed;
  const std::filesystem::path parent =
      lockPath.parent_path().empty() ? std::filesystem::path(".") : lockPath.parent_path();
  const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be locked (on some network file systems) is
  // changed without the turn.
  if (folder >= 0 && takeLock(folder, deadline) == Taken::busy) {
    ::close(folder);
    return Taken::busy;
  }
  bool ok = true;
  struct stat info = {};
  if (::lstat(lockPath.c_str(), &info) == 0 && !carriesLock(info.st_mode)) {
    ok = ::unlink(lockPath.c_str()) == 0 || errno == ENOENT;
    if (ok) {
      const int made =
          ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      ok = made >= 0 || errno == EEXIST;
      if (made >= 0) ::close(made);
    }
  }
  if (folder >= 0) ::close(folder);
  return ok ? Taken::held : Taken::failed;
}

// Whether fd is still the file at the lock file's name: another copy may
// have replaced what was there between the open and the lock.
bool standsAt(int fd, const std::filesystem::path& lockPath) {
  struct stat held = {};
  struct stat named = {};
  return ::fstat(fd, &held) == 0 && ::lstat(lockPath.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Rounds of opening, replacing and locking before giving up: a name that
// keeps changing under the program is not waited for without end.
constexpr int kMaxRounds = 16;

}  // namespace

FileLock lockDataFile(std::string_view path, std::chrono::milliseconds maxWait) {
  FileLock lock;
  const std::optional<std::filesystem::path> lockPath = lockPathFor(path);
  if (!lockPath) return lock;
  const auto deadline = std::chrono::steady_clock::now() + maxWait;
  for (int round = 0; round < kMaxRounds; ++round) {
    bool replace = false;
    const int fd = openLockFile(*lockPath, &replace);
    if (fd < 0) {
      if (!replace) return lock;
      switch (replaceLockFile(*lockPath, deadline)) {
        case Taken::held:
          continue;
        case Taken::busy:
          lock.busy_ = true;
          return lock;
        case Taken::failed:
          return lock;
      }
    }
    switch (takeLock(fd, deadline)) {
      case Taken::held:
        if (standsAt(fd, *lockPath)) {
          lock.fd_ = fd;
          return lock;
        }
        break;
      case Taken::busy:
        lock.busy_ = true;
        [[fallthrough]];
      case Taken::failed:
        ::close(fd);
        return lock;
    }
    ::close(fd);
  }
  return lock;
}

#endif

}  // namespace zorvan
