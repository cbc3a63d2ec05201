// Two copies of the program may run on one program folder. A copy that
// appends to a data file, or reads it, changes it and rewrites it, holds an
// exclusive lock for the whole of that operation, so that neither copy ever
// rewrites the file from a reading that misses what the other just wrote.
//
// The lock is advisory and lives on a lock file beside the data file (the
// data file itself is replaced by every rewrite, so it cannot carry a lock):
// "Baza.bzk" is guarded by "Baza.bzk.lock". The lock file is created on first
// use and left in place; it holds nothing.
#pragma once

#include <chrono>
#include <string_view>

namespace zorvan {

// How long lockDataFile waits for another copy before giving up, unless told.
inline constexpr std::chrono::milliseconds kDefaultLockWait{2000};

// Holds the lock until destroyed; may hold nothing (see held()).
class FileLock {
 public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Whether the lock was had. When not, the caller leaves the data file
  // alone, as it does a file that cannot be opened.
  bool held() const;

 private:
  friend FileLock lockDataFile(std::string_view path, std::chrono::milliseconds maxWait);
  void release();

#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// Locks the data file at path (Windows-1251) through path + ".lock", waiting
// at most maxWait for another holder to let go. The result holds nothing when
// the wait runs out or the lock file can be neither created nor opened.
FileLock lockDataFile(std::string_view path, std::chrono::milliseconds maxWait);
// The same with the program's usual wait (kDefaultLockWait, or what
// setLockWait set).
FileLock lockDataFile(std::string_view path);

// Changes the usual wait; tests shorten it so that a lock held elsewhere
// makes an operation give up at once.
void setLockWait(std::chrono::milliseconds maxWait);

}  // namespace zorvan
