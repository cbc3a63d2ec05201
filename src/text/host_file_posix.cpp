// The POSIX file system (file_system.h).
#ifndef _WIN32

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "text/file_system.h"

namespace zorvan {
namespace {

// O_NONBLOCK keeps a pipe put in a data file's place from blocking the open;
// it changes nothing for a file.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// The stamp of a file that a stamped append may write to, or nothing.
std::optional<FileStamp> writableStamp(const struct stat& info) {
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1 || (info.st_mode & 0222) == 0) {
    return std::nullopt;
  }
  return FileStamp{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::uint64_t>(info.st_size),
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

class PosixFile final : public WritableFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { close(); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  bool write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }
  bool cut(std::uint64_t size) override { return ::ftruncate(fd_, static_cast<off_t>(size)) == 0; }
  bool reserve(std::uint64_t size) override {
#ifdef __linux__
    struct stat info = {};
    if (::fstat(fd_, &info) != 0) return true;
    const auto wanted = static_cast<off_t>(size);
    if (wanted <= info.st_size) return true;
    const int error =
        ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, info.st_size, wanted - info.st_size) == 0 ? 0 : errno;
    return error != ENOSPC && error != EDQUOT;
#else
    (void)size;
    return true;
#endif
  }
  bool flush() override { return ::fsync(fd_) == 0; }
  std::optional<std::uint64_t> size() override {
    struct stat info = {};
    if (::fstat(fd_, &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
  }
  std::optional<FileStamp> stamp() override {
    struct stat info = {};
    if (::fstat(fd_, &info) != 0) return std::nullopt;
    return writableStamp(info);
  }
  bool close() override {
    if (fd_ < 0) return true;
    return ::close(std::exchange(fd_, -1)) == 0;
  }

 private:
  int fd_;
};

int openRegular(const std::filesystem::path& file, int flags, mode_t mode) {
  const int fd = ::open(file.c_str(), flags | kOpenFlags, mode);
  if (fd < 0) return -1;
  struct stat info = {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::unique_ptr<WritableFile> fileOf(int fd) {
  if (fd < 0) return nullptr;
  return std::make_unique<PosixFile>(fd);
}

// Gives fd the owner, group and permission bits of the file described by
// old. The owner first: changing it may clear the set-id bits.
void copyOwnerAndMode(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    // Only an administrator may give a file away; anyone may pass it to a
    // group they belong to.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  ::fchmod(fd, old.st_mode & 07777);
}

class PosixLock final : public HeldLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}
  // Closing the descriptor lets go of the lock.
  ~PosixLock() override { ::close(fd_); }
  PosixLock(const PosixLock&) = delete;
  PosixLock& operator=(const PosixLock&) = delete;

 private:
  int fd_;
};

// What the lock file's name may stand for and be locked as it is: a file,
// and, as they come, a folder or a pipe. A link is never followed, and a
// socket or a device is not opened: each is replaced by a file.
bool carriesLock(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode) || S_ISFIFO(mode); }

enum class Taken { held, busy, failed };

Taken takeLock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Taken::held;
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? Taken::busy : Taken::failed;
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
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | flags, 0666);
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
Taken replaceLockFile(const std::filesystem::path& lockPath) {
  const std::filesystem::path parent =
      lockPath.parent_path().empty() ? std::filesystem::path(".") : lockPath.parent_path();
  const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be locked (on some network file systems) is
  // changed without the turn.
  if (folder >= 0 && takeLock(folder) == Taken::busy) {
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

// Rounds of opening, replacing and locking in one try: a name that keeps
// changing under the program is not tried without end.
constexpr int kMaxRounds = 16;

class PosixFileSystem final : public FileSystem {
 public:
  std::FILE* openForReading(const std::filesystem::path& file) override {
    return std::fopen(file.c_str(), "rb");
  }

  std::unique_ptr<WritableFile> openToAppend(const std::filesystem::path& file,
                                             bool create) override {
    return fileOf(openRegular(file, O_WRONLY | O_APPEND | (create ? O_CREAT : 0), 0666));
  }

  std::unique_ptr<WritableFile> openToExtend(const std::filesystem::path& file) override {
    return fileOf(::open(file.c_str(), O_WRONLY | O_APPEND | kOpenFlags));
  }

  std::unique_ptr<WritableFile> openToOverwrite(const std::filesystem::path& file) override {
    return fileOf(openRegular(file, O_WRONLY, 0));
  }

  NewFile createTemporary(const std::filesystem::path& temporary,
                          const std::filesystem::path& replacing) override {
    struct stat old = {};
    // A symbolic link being replaced gives nothing: what it leads to is not
    // the file's.
    const bool regular = ::lstat(replacing.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // Until its mode is set, only the person can open the temporary file.
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, regular ? 0600 : 0666);
    if (fd < 0) return NewFile{nullptr, errno == EACCES || errno == EPERM};
    if (regular) copyOwnerAndMode(fd, old);
    return NewFile{fileOf(fd), false};
  }

  Renamed rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (::rename(from.c_str(), to.c_str()) == 0) return Renamed::done;
    return errno == EACCES || errno == EPERM ? Renamed::refused : Renamed::failed;
  }

  bool copy(const std::filesystem::path& from, const std::filesystem::path& to) override {
    std::error_code ec;
    return std::filesystem::copy_file(from, to, ec) && !ec;
  }

  bool remove(const std::filesystem::path& file) override { return ::unlink(file.c_str()) == 0; }

  std::vector<FolderEntry> list(const std::filesystem::path& folder) override {
    std::vector<FolderEntry> entries;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
      std::error_code entryError;
      FolderEntry entry;
      entry.path = it->path();
      entry.link = it->is_symlink(entryError);
      entry.regular = !entry.link && it->is_regular_file(entryError);
      entry.changed = it->last_write_time(entryError);
      if (entryError) entry.regular = false;
      entries.push_back(std::move(entry));
    }
    return entries;
  }

  bool mayWrite(const std::filesystem::path& file) override {
    struct stat info = {};
    if (::stat(file.c_str(), &info) != 0) return false;
    if ((info.st_mode & 0222) == 0) return false;
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
  }

  bool folderLetsReplace(const std::filesystem::path& file) override {
    // In a folder with the sticky bit only the owner of a file, or of the
    // folder, may replace the file (an administrator may replace any).
    struct stat folder = {};
    struct stat old = {};
    const std::filesystem::path parent = file.parent_path().empty() ? "." : file.parent_path();
    const uid_t person = ::geteuid();
    return !(::stat(parent.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
             ::lstat(file.c_str(), &old) == 0 && person != 0 && old.st_uid != person &&
             folder.st_uid != person);
  }

  std::optional<FileStamp> stampOf(const std::filesystem::path& file) override {
    struct stat info = {};
    if (::lstat(file.c_str(), &info) != 0) return std::nullopt;
    return writableStamp(info);
  }

  LockTry tryLock(const std::filesystem::path& lockPath) override {
    LockTry result;
    for (int round = 0; round < kMaxRounds; ++round) {
      bool replace = false;
      const int fd = openLockFile(lockPath, &replace);
      if (fd < 0) {
        if (!replace) return result;
        switch (replaceLockFile(lockPath)) {
          case Taken::held:
            continue;
          case Taken::busy:
            result.busy = true;
            return result;
          case Taken::failed:
            return result;
        }
      }
      switch (takeLock(fd)) {
        case Taken::held:
          if (standsAt(fd, lockPath)) {
            result.held = std::make_unique<PosixLock>(fd);
            return result;
          }
          break;
        case Taken::busy:
          result.busy = true;
          [[fallthrough]];
        case Taken::failed:
          ::close(fd);
          return result;
      }
      ::close(fd);
    }
    return result;
  }

  Clock::time_point now() override { return Clock::now(); }
  void sleepFor(Clock::duration pause) override { std::this_thread::sleep_for(pause); }

  std::uint64_t randomNumber() override {
    const std::lock_guard<std::mutex> lock(randomMutex_);
    return random_();
  }

 private:
  std::mutex randomMutex_;
  std::mt19937_64 random_{std::random_device{}()};
};

}  // namespace

FileSystem& hostFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace zorvan

#endif
