// The one door of the core to the host's files and clock. Every data-file
// writer, reader and lock goes through a FileSystem: the host's own (POSIX
// or Windows) in the program, another one that wraps it in tests (faults,
// a clock that moves only when asked). The steps here are the smallest ones
// that change a file on disk: a write, a cut, a flush, a rename, a removal;
// the writers that must leave a whole file at every moment (host_file.h,
// safe_rewrite.h) are built on them once, for every system.
// Paths are the host's (hostPath).
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

// What tells whether a file is still as one writer left it: which file it
// is, its size and the time of its last change. Another program that
// replaces, edits, truncates or extends the file changes at least one.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  std::int64_t changed = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A file open for writing. Closed by close() or, failing that, when
// destroyed.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Writes all of bytes where the file is written next (its end for a file
  // opened to append), continuing a short write; false when not all of them
  // got in (some may have).
  virtual bool write(std::string_view bytes) = 0;
  // Cuts the file (or makes it longer) to size bytes.
  virtual bool cut(std::uint64_t size) = 0;
  // Reserves room on the disk for size bytes without making the file
  // longer; false only when the disk is known to have no room. A system that
  // cannot reserve room says true.
  virtual bool reserve(std::uint64_t size) = 0;
  // Flushes what was written to the disk.
  virtual bool flush() = 0;
  // The file's size now; nothing when it cannot be told.
  virtual std::optional<std::uint64_t> size() = 0;
  // The file's stamp now; nothing when it is not a file that a stamped
  // append may write (see FileSystem::stampOf).
  virtual std::optional<FileStamp> stamp() = 0;
  // Closes the file; false when the close reports a failed write.
  virtual bool close() = 0;
};

// A new temporary file, or why there is none.
struct NewFile {
  std::unique_ptr<WritableFile> file;
  // The folder does not let the person create the file.
  bool refused = false;
};

enum class Renamed {
  done,
  // The folder does not let the person replace the file.
  refused,
  failed,
};

// A name in a folder, not following links.
struct FolderEntry {
  std::filesystem::path path;
  bool regular = false;
  bool link = false;
  std::filesystem::file_time_type changed{};
};

// A lock had on a lock file; let go of when destroyed.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

struct LockTry {
  std::unique_ptr<HeldLock> held;
  // Another holder has it: worth trying again.
  bool busy = false;
};

// How long lockDataFile waits for another copy before giving up, unless told.
inline constexpr std::chrono::milliseconds kDefaultLockWait{2000};

class FileSystem {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~FileSystem() = default;

  // Opens the file for reading bytes, as fopen's "rb" does; nullptr with
  // errno ENOENT when it is missing. On Windows the file stays open to
  // other programs' reads, writes, renames and deletion meanwhile.
  virtual std::FILE* openForReading(const std::filesystem::path& file) = 0;
  // Opens a regular file so that every write goes to its end, creating it
  // when missing and create says so. Not following a link to create it.
  virtual std::unique_ptr<WritableFile> openToAppend(const std::filesystem::path& file,
                                                     bool create) = 0;
  // Opens the existing file itself (never what a link leads to) to write
  // at its end, for an append that first checks the file's stamp.
  virtual std::unique_ptr<WritableFile> openToExtend(const std::filesystem::path& file) = 0;
  // Opens an existing regular file to write it over from its start.
  virtual std::unique_ptr<WritableFile> openToOverwrite(const std::filesystem::path& file) = 0;
  // Creates temporary, which must not exist, to replace `replacing` later:
  // it has that file's permission bits and, where the system allows, its
  // owner and group (when it is a regular file).
  virtual NewFile createTemporary(const std::filesystem::path& temporary,
                                  const std::filesystem::path& replacing) = 0;
  // Renames from over to, replacing it; on Windows tried again for a while
  // when another program's open handle holds either up.
  virtual Renamed rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Copies a file to a new name that must not exist, with its permission
  // bits.
  virtual bool copy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual bool remove(const std::filesystem::path& file) = 0;
  // The names in a folder; empty when it cannot be listed.
  virtual std::vector<FolderEntry> list(const std::filesystem::path& folder) = 0;

  // Whether the person may change the existing file: the system lets them
  // write it, and it is not marked read-only. A file without any write
  // permission was protected on purpose and counts as read-only even for an
  // administrator, whom the system would let write it.
  virtual bool mayWrite(const std::filesystem::path& file) = 0;
  // Whether the folder's own rules let the person replace the file by a
  // rename (a folder with the sticky bit lets only a file's owner do so).
  virtual bool folderLetsReplace(const std::filesystem::path& file) = 0;
  // The stamp of the file, not following a link. Nothing when it is
  // missing, a link or anything but a regular file, has other names (hard
  // links), or has no write permission.
  virtual std::optional<FileStamp> stampOf(const std::filesystem::path& file) = 0;

  // One try at an exclusive lock on the lock file at lockFile (see
  // file_lock.h for what stands there and how it is made).
  virtual LockTry tryLock(const std::filesystem::path& lockFile) = 0;

  // The clock that lock waits are measured by, and the pause between tries.
  virtual Clock::time_point now() = 0;
  virtual void sleepFor(Clock::duration pause) = 0;

  // A number of chance, for the names of temporary files.
  virtual std::uint64_t randomNumber() = 0;

  // How long lockDataFile waits for another holder, unless told.
  std::chrono::milliseconds lockWait() const { return lockWait_; }
  void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

 private:
  std::chrono::milliseconds lockWait_ = kDefaultLockWait;
};

// The host system's own file system, one for the process.
FileSystem& hostFileSystem();

// The file system the core uses: the host's, unless another was put in its
// place.
FileSystem& fileSystem();

// Puts files in the place of the file system the core uses (nullptr: the
// host's again) and gives the one that was there. Tests put a wrapping one
// there for a while; the program never does.
FileSystem* useFileSystem(FileSystem* files);

}  // namespace zorvan
