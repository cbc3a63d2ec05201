// Windows side of host_file.h.
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "text/host_file.h"
#include "text/write_faults.h"

namespace zorvan::host {
namespace {

constexpr int kOpenFlags = _O_BINARY | _O_NOINHERIT;

// Writes all of bytes at the file's offset; a short write is continued.
bool writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t allowed = bytesAllowedToWrite(std::min<std::size_t>(bytes.size(), INT_MAX));
    if (allowed == 0) return false;
    const int written = _write(fd, bytes.data(), static_cast<unsigned int>(allowed));
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The stamp of an open file that appendIfUnchanged may write to, or nothing.
std::optional<FileStamp> writableStamp(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (GetFileInformationByHandle(handle, &info) == 0) return std::nullopt;
  const DWORD refused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE;
  if ((info.dwFileAttributes & refused) != 0 || info.nNumberOfLinks != 1) return std::nullopt;
  const auto join = [](DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | static_cast<std::uint64_t>(low);
  };
  return FileStamp{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
                   join(info.nFileSizeHigh, info.nFileSizeLow),
                   static_cast<std::int64_t>(join(info.ftLastWriteTime.dwHighDateTime,
                                                  info.ftLastWriteTime.dwLowDateTime))};
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens the file itself, never what a link or junction leads to.
HANDLE openUnfollowed(const std::filesystem::path& file, DWORD access) {
  return CreateFileW(file.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

std::uint64_t sizeOf(HANDLE handle) {
  LARGE_INTEGER size = {};
  return GetFileSizeEx(handle, &size) != 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

// The pauses between tries of a rename that another program's open handle
// holds up (a virus scanner, the search indexer, a sync client, another
// copy reading the file): growing steps, about 2 s in all.
constexpr int kRenamePausesMs[] = {1,   2,   5,   10,  15,  20,  25,  25,  25,  50,  50,
                                   100, 100, 100, 100, 100, 200, 200, 200, 200, 200, 200};

// The errors by which a rename tells that another program has the file open
// for now, rather than that it can never be done.
bool heldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION;
}

// Renames temporary over file, trying again while another program holds
// either open.
bool renameOver(const std::filesystem::path& temporary, const std::filesystem::path& file) {
  for (std::size_t attempt = 0;; ++attempt) {
    // A plain rename does not replace an existing file here.
    if (MoveFileExW(temporary.c_str(), file.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      return true;
    }
    if (attempt == std::size(kRenamePausesMs) || !heldByAnother(GetLastError())) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRenamePausesMs[attempt]));
  }
}

}  // namespace

bool mayWrite(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::perms perms = std::filesystem::status(file, ec).permissions();
  // The read-only attribute shows as the missing write permission.
  if (ec || (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
    return false;
  }
  return _waccess(file.c_str(), 2) == 0;
}

// Held by every append while it writes: a byte far past any real file's
// end, so it stands in nobody's way but other appenders'.
class AppendTurn {
 public:
  explicit AppendTurn(HANDLE handle) : handle_(handle) {
    held_ = LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, overlapped()) != 0;
  }
  ~AppendTurn() { release(); }
  void release() {
    if (held_) UnlockFileEx(handle_, 0, 1, 0, overlapped());
    held_ = false;
  }
  AppendTurn(const AppendTurn&) = delete;
  AppendTurn& operator=(const AppendTurn&) = delete;

 private:
  OVERLAPPED* overlapped() {
    where_ = {};
    where_.OffsetHigh = 0x7FFFFFF0;
    return &where_;
  }

  HANDLE handle_;
  OVERLAPPED where_ = {};
  bool held_ = false;
};

bool appendBytes(const std::filesystem::path& file, std::string_view bytes) {
  // Opened for appending only, every write goes to the end of the file as
  // one piece, at the moment it is made: another copy appending at the same
  // time never writes over it. Appenders also take turns through a byte
  // lock, because not every Windows-compatible system (Wine) makes such a
  // write one step; the right to read is what that lock asks for.
  const HANDLE handle = CreateFileW(file.c_str(), FILE_APPEND_DATA | FILE_READ_DATA, kShareAll,
                                    nullptr, fileCreationFails() ? OPEN_EXISTING : OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  AppendTurn turn(handle);
  const std::uint64_t oldSize = sizeOf(handle);
  std::uint64_t appended = 0;
  bool ok = true;
  while (ok && appended < bytes.size()) {
    const std::string_view rest = bytes.substr(static_cast<std::size_t>(appended));
    const std::size_t allowed = bytesAllowedToWrite(std::min<std::size_t>(rest.size(), INT_MAX));
    DWORD written = 0;
    ok = allowed > 0 &&
         WriteFile(handle, rest.data(), static_cast<DWORD>(allowed), &written, nullptr) != 0 &&
         written > 0;
    appended += written;
  }
  const std::uint64_t end = sizeOf(handle);
  turn.release();
  ok = CloseHandle(handle) != 0 && ok;
  if (!ok && appended > 0 && end == oldSize + appended) {
    // Take back the part that did get written, as long as nothing was
    // appended after it: half a record would read back as a damaged record
    // at the next start.
    const HANDLE cut = openUnfollowed(file, FILE_WRITE_DATA);
    if (cut != INVALID_HANDLE_VALUE) {
      LARGE_INTEGER at = {};
      at.QuadPart = static_cast<LONGLONG>(oldSize);
      if (sizeOf(cut) == end && SetFilePointerEx(cut, at, nullptr, FILE_BEGIN) != 0) {
        SetEndOfFile(cut);
      }
      CloseHandle(cut);
    }
  }
  return ok;
}

Replace replaceThroughTemporary(const std::filesystem::path& file,
                                const std::filesystem::path& temporary, std::string_view bytes,
                                bool flush) {
  if (fileCreationFails()) return Replace::noTemporary;
  const int fd =
      _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | kOpenFlags, _S_IREAD | _S_IWRITE);
  if (fd < 0) return errno == EACCES ? Replace::noTemporary : Replace::failed;
  bool ok = writeWhole(fd, bytes);
  killPoint();
  if (ok && flush) {
    waitBeforeFlush();
    ok = _commit(fd) == 0;
    killPoint();
  }
  ok = (_close(fd) == 0) && ok;
  ok = ok && renameOver(temporary, file);
  if (!ok) _wremove(temporary.c_str());
  if (ok) killPoint();
  return ok ? Replace::done : Replace::failed;
}

// A folder here has no rule that lets the person create a file but not
// replace one: making the temporary file tells it all.
Replace mayReplace(const std::filesystem::path& /*file*/, const std::filesystem::path& temporary) {
  if (fileCreationFails()) return Replace::noTemporary;
  const int fd =
      _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | kOpenFlags, _S_IREAD | _S_IWRITE);
  if (fd < 0) return errno == EACCES ? Replace::noTemporary : Replace::failed;
  _close(fd);
  _wremove(temporary.c_str());
  return Replace::done;
}

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
  const HANDLE handle = openUnfollowed(file, FILE_READ_ATTRIBUTES);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileStamp> stamp = writableStamp(handle);
  CloseHandle(handle);
  return stamp;
}

Append appendIfUnchanged(const std::filesystem::path& file, const FileStamp& expected,
                         std::string_view bytes, FileStamp* after) {
  if (writeOpensFail()) return Append::changed;
  const HANDLE handle = openUnfollowed(file, GENERIC_WRITE | FILE_READ_ATTRIBUTES);
  if (handle == INVALID_HANDLE_VALUE) return Append::changed;
  if (writableStamp(handle) != expected) {
    CloseHandle(handle);
    return Append::changed;
  }
  LARGE_INTEGER end = {};
  end.QuadPart = static_cast<LONGLONG>(expected.size);
  bool ok = SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) != 0;
  while (ok && !bytes.empty()) {
    const std::size_t allowed = bytesAllowedToWrite(std::min<std::size_t>(bytes.size(), INT_MAX));
    DWORD written = 0;
    ok = allowed > 0 &&
         WriteFile(handle, bytes.data(), static_cast<DWORD>(allowed), &written, nullptr) != 0 &&
         written > 0;
    if (ok) bytes.remove_prefix(written);
  }
  if (ok) {
    const std::optional<FileStamp> stamp = writableStamp(handle);
    ok = stamp.has_value();
    if (ok) *after = *stamp;
  } else if (SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) != 0) {
    SetEndOfFile(handle);
  }
  return CloseHandle(handle) != 0 && ok ? Append::done : Append::failed;
}

bool overwriteInPlace(const std::filesystem::path& file, std::string_view bytes, bool flush) {
  const int fd = _wopen(file.c_str(), _O_WRONLY | kOpenFlags);
  if (fd < 0) return false;
  const long long oldSize = _filelengthi64(fd);
  const auto size = static_cast<long long>(bytes.size());
  std::string padded;
  if (oldSize > size) {
    padded.reserve(static_cast<std::size_t>(oldSize));
    padded.append(bytes).append(paddingOf(static_cast<std::size_t>(oldSize - size)));
    bytes = padded;
  }
  bool ok = oldSize >= 0 && writeWhole(fd, bytes);
  killPoint();
  if (ok && oldSize > size) {
    ok = _chsize_s(fd, size) == 0;
    killPoint();
  }
  if (ok && flush) {
    waitBeforeFlush();
    ok = _commit(fd) == 0;
    killPoint();
  }
  return (_close(fd) == 0) && ok;
}

}  // namespace zorvan::host

#endif
