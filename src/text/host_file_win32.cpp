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
#include <climits>
#include <optional>
#include <system_error>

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

// Opens the file itself, never what a link or junction leads to.
HANDLE openUnfollowed(const std::filesystem::path& file, DWORD access) {
  return CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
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

bool appendBytes(const std::filesystem::path& file, std::string_view bytes) {
  const int fd =
      _wopen(file.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | kOpenFlags, _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  const long long oldSize = _filelengthi64(fd);
  const bool ok = oldSize >= 0 && writeWhole(fd, bytes);
  if (!ok && oldSize >= 0) {
    // Take back the part that did get written: half a record would read back
    // as a damaged record at the next start.
    _chsize_s(fd, oldSize);
  }
  return (_close(fd) == 0) && ok;
}

Replace replaceThroughTemporary(const std::filesystem::path& file,
                                const std::filesystem::path& temporary, std::string_view bytes,
                                bool flush) {
  const int fd =
      _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | kOpenFlags, _S_IREAD | _S_IWRITE);
  if (fd < 0) return errno == EACCES ? Replace::noTemporary : Replace::failed;
  bool ok = writeWhole(fd, bytes);
  if (ok && flush) {
    waitBeforeFlush();
    ok = _commit(fd) == 0;
  }
  ok = (_close(fd) == 0) && ok;
  // A plain rename does not replace an existing file here.
  if (ok) {
    ok = MoveFileExW(temporary.c_str(), file.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }
  if (!ok) _wremove(temporary.c_str());
  return ok ? Replace::done : Replace::failed;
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
  bool ok = writeWhole(fd, bytes) && _chsize_s(fd, static_cast<long long>(bytes.size())) == 0;
  if (ok && flush) {
    waitBeforeFlush();
    ok = _commit(fd) == 0;
  }
  return (_close(fd) == 0) && ok;
}

}  // namespace zorvan::host

#endif
