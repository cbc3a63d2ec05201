// Two copies of the program may run on one program folder. A copy that
// appends to a data file, or reads it, changes it and rewrites it, holds an
// exclusive lock for the whole of that operation, so that neither copy ever
// rewrites the file from a reading that misses what the other just wrote.
//
// The lock is advisory and lives on a lock file beside the data file (the
// data file itself is replaced by every rewrite, so it cannot carry a lock):
// "Baza.bzk" is guarded by "Baza.bzk.lock". The lock file is created on first
// use and left in place; it holds nothing. When the data file is a link to
// the base of another program folder, the lock file is the one beside that
// base, so that every folder sharing it takes the same lock.
//
// A link in the lock file's place (one that came in an archive, leading
// anywhere or nowhere) is never followed: on POSIX systems it is replaced by
// an empty file of the folder's own, as is anything else there that cannot
// carry a lock (a socket, a device); a folder or a pipe there carries the
// lock as it is. On Windows a link there is locked as itself.
#pragma once

#include <chrono>
#include <memory>
#include <string_view>

#include "text/file_system.h"

namespace zorvan {

// Holds the lock until destroyed; may hold nothing (see held()).
class FileLock {
 public:
  FileLock() = default;

  // Whether the lock was had.
  bool held() const { return held_ != nullptr; }
  // Whether another copy of the program held the lock for the whole wait:
  // the caller then leaves the data file alone. A lock that is neither held
  // nor busy could not be had at all: the folder does not let the person
  // make the lock file (a folder shared with other people) and there is
  // none to open, or the data file cannot be written (writeTarget). The
  // caller then never rewrites the data file, which could drop what another
  // copy appends meanwhile; an append with one write needs no lock.
  bool busy() const { return busy_; }

 private:
  friend FileLock lockDataFile(std::string_view path, std::chrono::milliseconds maxWait);

  std::unique_ptr<HeldLock> held_;
  bool busy_ = false;
};

// Locks the data file at path (host form, see hostPath) through its lock
// file, waiting at most maxWait for another holder to let go; the wait is
// measured and slept by the file system's clock. The result holds nothing
// when the wait runs out (busy), the lock file can be neither created nor
// opened nor replaced, or the data file cannot be written at all
// (writeTarget). The lock held is on the file that stands at the lock
// file's name when it is had.
FileLock lockDataFile(std::string_view path, std::chrono::milliseconds maxWait);
// The same with the file system's usual wait (FileSystem::lockWait).
FileLock lockDataFile(std::string_view path);

}  // namespace zorvan
