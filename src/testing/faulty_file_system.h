// A file system for tests that wraps the one in use and makes it fail as a
// full disk, a folder that cannot be written, a busy file, a slow disk or a
// killed process would, with a clock that moves only when the code under
// test sleeps. While one lives it is the file system the core uses.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <random>

#include "text/file_system.h"

namespace zorvan::testing {

class FaultyFileSystem final : public FileSystem {
 public:
  FaultyFileSystem();
  ~FaultyFileSystem() override;
  FaultyFileSystem(const FaultyFileSystem&) = delete;
  FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

  // From now on, writes succeed for `budget` more bytes in all, then fail
  // (the write that crosses the point writes what fits).
  void failWritesAfterBytes(std::size_t budget);
  // From now on, every open that could create or change a file fails, as in
  // a folder that cannot be written: appends, temporary files of rewrites,
  // lock files. Files that exist can still be read, and a lock file there
  // can still be locked.
  void failOpensForWriting();
  // From now on, every open that would create a file fails, as in a folder
  // that does not let the person create files but holds files they may
  // write (a folder shared with other people): temporary files of rewrites,
  // lock files and appends to a missing file fail; existing files can still
  // be written.
  void failFileCreation();
  // The process dies (killed, no clean-up) once `budget` more bytes have
  // been written, the bytes before that point already in the file: a write
  // that would cross the point writes none of its bytes.
  void crashAfterBytes(std::size_t budget);
  // As crashAfterBytes, but the write that crosses the point is torn: its
  // bytes up to the point reach the file before the process dies.
  void tearWritesAfterBytes(std::size_t budget);
  // The process dies (killed, no clean-up) at the kill point `count` places
  // on from now (0: the next one). A kill point follows every step that
  // changes a file on disk (a write, a cut, a reserve, a flush, a rename, a
  // copy, a removal), so a sweep over count stops a writer at every moment
  // between two such steps.
  void crashAtKillPoint(std::size_t count);
  // From now on, every flush of a file to the disk takes this much longer
  // (real time), as on a slow disk: a rewrite then holds its lock that long.
  void delayFlushes(std::chrono::milliseconds delay);
  // From now on, every lock is held by another copy of the program.
  void holdLocksElsewhere();
  // Everything succeeds again, at full speed (the clock stays as it is).
  void clearWriteFaults();

  // From now on the clock stands still but for the pauses the code under
  // test sleeps, which take no time: a lock wait runs out at once.
  void useMovingClock();
  // How many kill points have been passed since this was made.
  std::size_t killPointsPassed() const;

  std::FILE* openForReading(const std::filesystem::path& file) override;
  std::unique_ptr<WritableFile> openToAppend(const std::filesystem::path& file,
                                             bool create) override;
  std::unique_ptr<WritableFile> openToExtend(const std::filesystem::path& file) override;
  std::unique_ptr<WritableFile> openToOverwrite(const std::filesystem::path& file) override;
  NewFile createTemporary(const std::filesystem::path& temporary,
                          const std::filesystem::path& replacing) override;
  Renamed rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool copy(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool remove(const std::filesystem::path& file) override;
  std::vector<FolderEntry> list(const std::filesystem::path& folder) override;
  bool mayWrite(const std::filesystem::path& file) override;
  bool folderLetsReplace(const std::filesystem::path& file) override;
  std::optional<FileStamp> stampOf(const std::filesystem::path& file) override;
  LockTry tryLock(const std::filesystem::path& lockFile) override;
  Clock::time_point now() override;
  void sleepFor(Clock::duration pause) override;
  std::uint64_t randomNumber() override;

 private:
  class File;

  enum class WhenSpent { fail, crash, tear };

  // How many of size bytes the next write may write; may end the process.
  std::size_t allowedBytes(std::size_t size, WhenSpent* when);
  void killPoint();
  std::unique_ptr<WritableFile> wrap(std::unique_ptr<WritableFile> file);
  bool writeOpensFail() const;
  bool creationFails() const;

  FileSystem* previous_;
  FileSystem& inner_;
  mutable std::mutex mutex_;
  std::optional<std::size_t> budget_;
  WhenSpent whenSpent_ = WhenSpent::fail;
  bool failWriteOpens_ = false;
  bool failCreation_ = false;
  bool locksElsewhere_ = false;
  std::optional<std::size_t> killPointsLeft_;
  std::size_t killPointsPassed_ = 0;
  std::chrono::milliseconds flushDelay_{0};
  std::optional<Clock::time_point> movingClock_;
  std::mt19937_64 random_{std::random_device{}()};
};

}  // namespace zorvan::testing
