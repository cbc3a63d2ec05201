// POSIX side of host_file.h.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "text/host_file.h"
#include "text/write_faults.h"

namespace zorvan::host {
namespace {

// O_NONBLOCK keeps a pipe put in a data file's place from blocking the open;
// it changes nothing for a file.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// Writes all of bytes at the file's offset; a short write is continued.
bool writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t allowed = bytesAllowedToWrite(bytes.size());
    if (allowed == 0) return false;
    const ssize_t written = ::write(fd, bytes.data(), allowed);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

int openRegular(const std::filesystem::path& file, int flags, mode_t mode, struct stat* info) {
  const int fd = ::open(file.c_str(), flags | kOpenFlags, mode);
  if (fd < 0) return -1;
  if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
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

// The stamp of a file that appendIfUnchanged may write to, or nothing.
std::optional<FileStamp> writableStamp(const struct stat& info) {
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1 || (info.st_mode & 0222) == 0) {
    return std::nullopt;
  }
  return FileStamp{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::uint64_t>(info.st_size),
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace

bool mayWrite(const std::filesystem::path& file) {
  struct stat info = {};
  if (::stat(file.c_str(), &info) != 0) return false;
  if ((info.st_mode & 0222) == 0) return false;
  return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

bool appendBytes(const std::filesystem::path& file, std::string_view bytes) {
  struct stat info = {};
  const int create = fileCreationFails() ? 0 : O_CREAT;
  const int fd = openRegular(file, O_WRONLY | O_APPEND | create, 0666, &info);
  if (fd < 0) return false;
  const bool ok = writeWhole(fd, bytes);
  if (!ok) {
    // Take back the part that did get written: half a record would read back
    // as a damaged record at the next start.
    [[maybe_unused]] const int ignored = ::ftruncate(fd, info.st_size);
  }
  return (::close(fd) == 0) && ok;
}

Replace replaceThroughTemporary(const std::filesystem::path& file,
                                const std::filesystem::path& temporary, std::string_view bytes,
                                bool flush) {
  struct stat old = {};
  // A symbolic link being replaced gives nothing: what it leads to is not
  // the file's.
  const bool replacing = ::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (fileCreationFails()) return Replace::noTemporary;
  // Until its mode is set, only the person can open the temporary file.
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, replacing ? 0600 : 0666);
  if (fd < 0) return errno == EACCES || errno == EPERM ? Replace::noTemporary : Replace::failed;
  if (replacing) copyOwnerAndMode(fd, old);
  bool ok = writeWhole(fd, bytes);
  killPoint();
  if (ok && flush) {
    waitBeforeFlush();
    ok = ::fsync(fd) == 0;
    killPoint();
  }
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(temporary.c_str());
    return Replace::failed;
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    // A folder with the sticky bit lets only a file's owner replace it,
    // though the person may write the file itself.
    return error == EACCES || error == EPERM ? Replace::noTemporary : Replace::failed;
  }
  killPoint();
  return Replace::done;
}

Replace mayReplace(const std::filesystem::path& file, const std::filesystem::path& temporary) {
  if (fileCreationFails()) return Replace::noTemporary;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0600);
  if (fd < 0) return errno == EACCES || errno == EPERM ? Replace::noTemporary : Replace::failed;
  ::close(fd);
  ::unlink(temporary.c_str());
  // In a folder with the sticky bit only the owner of a file, or of the
  // folder, may replace the file (an administrator may replace any).
  struct stat folder = {};
  struct stat old = {};
  const std::filesystem::path parent = file.parent_path().empty() ? "." : file.parent_path();
  const uid_t person = ::geteuid();
  if (::stat(parent.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
      ::lstat(file.c_str(), &old) == 0 && person != 0 && old.st_uid != person &&
      folder.st_uid != person) {
    return Replace::noTemporary;
  }
  return Replace::done;
}

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
  struct stat info = {};
  if (::lstat(file.c_str(), &info) != 0) return std::nullopt;
  return writableStamp(info);
}

Append appendIfUnchanged(const std::filesystem::path& file, const FileStamp& expected,
                         std::string_view bytes, FileStamp* after) {
  if (writeOpensFail()) return Append::changed;
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | kOpenFlags);
  if (fd < 0) return Append::changed;
  struct stat info = {};
  if (::fstat(fd, &info) != 0 || writableStamp(info) != expected) {
    ::close(fd);
    return Append::changed;
  }
  bool ok = writeWhole(fd, bytes) && ::fstat(fd, &info) == 0;
  if (ok) {
    const std::optional<FileStamp> stamp = writableStamp(info);
    ok = stamp.has_value();
    if (ok) *after = *stamp;
  } else {
    [[maybe_unused]] const int ignored = ::ftruncate(fd, static_cast<off_t>(expected.size));
  }
  return (::close(fd) == 0) && ok ? Append::done : Append::failed;
}

bool overwriteInPlace(const std::filesystem::path& file, std::string_view bytes, bool flush) {
  struct stat info = {};
  const int fd = openRegular(file, O_WRONLY, 0, &info);
  if (fd < 0) return false;
  bool ok = true;
  const auto size = static_cast<off_t>(bytes.size());
  std::string padded;
  if (size > info.st_size) {
    // A disk without room for the longer text fails here, before a byte of
    // the old text is changed. The room is reserved without making the file
    // longer: a kill before the write must not leave the old text followed
    // by zero bytes. A file system that cannot reserve room says so and is
    // written all the same.
#ifdef __linux__
    const int error =
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, info.st_size, size - info.st_size) == 0 ? 0 : errno;
#else
    const int error = 0;
#endif
    ok = error != ENOSPC && error != EDQUOT;
    killPoint();
  } else if (size < info.st_size) {
    padded.reserve(static_cast<std::size_t>(info.st_size));
    padded.append(bytes).append(paddingOf(static_cast<std::size_t>(info.st_size - size)));
    bytes = padded;
  }
  ok = ok && writeWhole(fd, bytes);
  killPoint();
  if (ok && info.st_size > size) {
    ok = ::ftruncate(fd, size) == 0;
    killPoint();
  }
  if (ok && flush) {
    waitBeforeFlush();
    ok = ::fsync(fd) == 0;
    killPoint();
  }
  return (::close(fd) == 0) && ok;
}

}  // namespace zorvan::host

#endif
