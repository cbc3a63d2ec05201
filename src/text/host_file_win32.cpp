// The Windows file system (file_system.h).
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

constexpr int kOpenFlags = _O_BINARY | _O_NOINHERIT;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The stamp of an open file that a stamped append may write to, or nothing.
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
  return CreateFileW(file.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

std::optional<std::uint64_t> sizeOf(HANDLE handle) {
  LARGE_INTEGER size = {};
  if (GetFileSizeEx(handle, &size) == 0) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

bool cutAt(HANDLE handle, std::uint64_t size) {
  LARGE_INTEGER at = {};
  at.QuadPart = static_cast<LONGLONG>(size);
  return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) != 0 && SetEndOfFile(handle) != 0;
}

// A file written through a C run-time descriptor: temporary files and
// files written in place.
class DescriptorFile final : public WritableFile {
 public:
  explicit DescriptorFile(int fd) : fd_(fd) {}
  ~DescriptorFile() override { close(); }
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;

  bool write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const auto piece = static_cast<unsigned int>(std::min<std::size_t>(bytes.size(), INT_MAX));
      const int written = _write(fd_, bytes.data(), piece);
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }
  bool cut(std::uint64_t size) override {
    return _chsize_s(fd_, static_cast<long long>(size)) == 0;
  }
  bool reserve(std::uint64_t /*size*/) override { return true; }
  bool flush() override { return _commit(fd_) == 0; }
  std::optional<std::uint64_t> size() override {
    const long long size = _filelengthi64(fd_);
    if (size < 0) return std::nullopt;
    return static_cast<std::uint64_t>(size);
  }
  std::optional<FileStamp> stamp() override {
    return writableStamp(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)));
  }
  bool close() override {
    if (fd_ < 0) return true;
    return _close(std::exchange(fd_, -1)) == 0;
  }

 private:
  int fd_;
};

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

// A file written through a handle: appends, which take turns with other
// appenders while the file is open, and stamped appends.
class HandleFile final : public WritableFile {
 public:
  // appending: opened for appending only, so every write goes to the end
  // as one piece; such a handle cannot cut the file, so a cut opens another.
  HandleFile(HANDLE handle, std::filesystem::path file, bool appending)
      : handle_(handle), file_(std::move(file)), appending_(appending) {
    if (appending_) turn_.emplace(handle_);
  }
  ~HandleFile() override { close(); }
  HandleFile(const HandleFile&) = delete;
  HandleFile& operator=(const HandleFile&) = delete;

  bool write(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD written = 0;
      const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), INT_MAX));
      if (WriteFile(handle_, bytes.data(), piece, &written, nullptr) == 0 || written == 0) {
        return false;
      }
      bytes.remove_prefix(written);
    }
    return true;
  }
  bool cut(std::uint64_t size) override {
    if (!appending_) return cutAt(handle_, size);
    // Other appenders take their turn only after this one's, so the end is
    // still this one's.
    const HANDLE cutter = openUnfollowed(file_, FILE_WRITE_DATA);
    if (cutter == INVALID_HANDLE_VALUE) return false;
    const bool ok = cutAt(cutter, size);
    CloseHandle(cutter);
    return ok;
  }
  bool reserve(std::uint64_t /*size*/) override { return true; }
  bool flush() override { return FlushFileBuffers(handle_) != 0; }
  std::optional<std::uint64_t> size() override { return sizeOf(handle_); }
  std::optional<FileStamp> stamp() override { return writableStamp(handle_); }
  bool close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    turn_.reset();
    return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
  }

 private:
  HANDLE handle_;
  std::filesystem::path file_;
  bool appending_;
  std::optional<AppendTurn> turn_;
};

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

class WindowsLock final : public HeldLock {
 public:
  explicit WindowsLock(HANDLE handle) : handle_(handle) {}
  ~WindowsLock() override {
    OVERLAPPED whole{};
    UnlockFileEx(handle_, 0, 1, 0, &whole);
    CloseHandle(handle_);
  }
  WindowsLock(const WindowsLock&) = delete;
  WindowsLock& operator=(const WindowsLock&) = delete;

 private:
  HANDLE handle_;
};

class WindowsFileSystem final : public FileSystem {
 public:
  std::FILE* openForReading(const std::filesystem::path& path) override {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
      return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
      CloseHandle(handle);
      errno = EMFILE;
      return nullptr;
    }
    std::FILE* file = _fdopen(fd, "rb");
    if (file == nullptr) _close(fd);
    return file;
  }

  std::unique_ptr<WritableFile> openToAppend(const std::filesystem::path& file,
                                             bool create) override {
    // Opened for appending only, every write goes to the end of the file as
    // one piece, at the moment it is made: another copy appending at the
    // same time never writes over it. Appenders also take turns through a
    // byte lock, because not every Windows-compatible system (Wine) makes
    // such a write one step; the right to read is what that lock asks for.
    const HANDLE handle = CreateFileW(
        file.c_str(), FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
        create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<HandleFile>(handle, file, true);
  }

  std::unique_ptr<WritableFile> openToExtend(const std::filesystem::path& file) override {
    const HANDLE handle = openUnfollowed(file, GENERIC_WRITE | FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER none = {};
    if (SetFilePointerEx(handle, none, nullptr, FILE_END) == 0) {
      CloseHandle(handle);
      return nullptr;
    }
    return std::make_unique<HandleFile>(handle, file, false);
  }

  std::unique_ptr<WritableFile> openToOverwrite(const std::filesystem::path& file) override {
    const int fd = _wopen(file.c_str(), _O_WRONLY | kOpenFlags);
    if (fd < 0) return nullptr;
    return std::make_unique<DescriptorFile>(fd);
  }

  NewFile createTemporary(const std::filesystem::path& temporary,
                          const std::filesystem::path& /*replacing*/) override {
    const int fd = _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | kOpenFlags,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) return NewFile{nullptr, errno == EACCES};
    return NewFile{std::make_unique<DescriptorFile>(fd), false};
  }

  // Tried again while another program holds either file open.
  Renamed rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    for (std::size_t attempt = 0;; ++attempt) {
      // A plain rename does not replace an existing file here.
      if (MoveFileExW(from.c_str(), to.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
        return Renamed::done;
      }
      if (attempt == std::size(kRenamePausesMs) || !heldByAnother(GetLastError())) {
        return Renamed::failed;
      }
      sleepFor(std::chrono::milliseconds(kRenamePausesMs[attempt]));
    }
  }

  bool copy(const std::filesystem::path& from, const std::filesystem::path& to) override {
    std::error_code ec;
    return std::filesystem::copy_file(from, to, ec) && !ec;
  }

  bool remove(const std::filesystem::path& file) override { return _wremove(file.c_str()) == 0; }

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
    std::error_code ec;
    const std::filesystem::perms perms = std::filesystem::status(file, ec).permissions();
    // The read-only attribute shows as the missing write permission.
    if (ec || (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
      return false;
    }
    return _waccess(file.c_str(), 2) == 0;
  }

  // A folder here has no rule that lets the person create a file but not
  // replace one: making the temporary file tells it all.
  bool folderLetsReplace(const std::filesystem::path& /*file*/) override { return true; }

  std::optional<FileStamp> stampOf(const std::filesystem::path& file) override {
    const HANDLE handle = openUnfollowed(file, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileStamp> stamp = writableStamp(handle);
    CloseHandle(handle);
    return stamp;
  }

  LockTry tryLock(const std::filesystem::path& lockPath) override {
    LockTry result;
    // A link in the lock file's place is opened as itself, not followed.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE handle = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                OPEN_ALWAYS, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      // A folder that cannot be written may still hold the lock file.
      handle = CreateFileW(lockPath.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, flags,
                           nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) return result;
    OVERLAPPED whole{};
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
      result.held = std::make_unique<WindowsLock>(handle);
      return result;
    }
    result.busy = GetLastError() == ERROR_LOCK_VIOLATION;
    CloseHandle(handle);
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
  static WindowsFileSystem files;
  return files;
}

}  // namespace zorvan

#endif
