/*
 * Hands file work on to the file system that was in use before, and on the way fails it, slows it
 * or kills the process as the test has asked. Files opened for writing come back wrapped in File,
 * whose writes draw on one byte budget shared by all of them and whose changing steps pass kill
 * points. The settings and counters are guarded by mutex_. The small helpers lock it themselves,
 * so they must be called without it held: the mutex is not recursive.
 */
#include "testing/faulty_file_system.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <utility>

namespace zorvan::testing {
namespace {

[[noreturn]] void dieNow() {
#ifndef _WIN32
  // SIGKILL cannot be caught, so no destructor or exit handler runs and nothing is tidied up on
  // disk.
  std::raise(SIGKILL);
#endif
  // Also runs no destructors or exit handlers, and keeps the [[noreturn]] promise should raise
  // come back.
  std::_Exit(137);
}

}  // namespace

// Keeps a reference to the file system that made it, which must therefore outlive the file.
class FaultyFileSystem::File final : public WritableFile {
 public:
  File(FaultyFileSystem& files, std::unique_ptr<WritableFile> inner)
      : files_(files), inner_(std::move(inner)) {}

  bool write(std::string_view bytes) override {
    WhenSpent when = WhenSpent::fail;
    const std::size_t allowed = files_.allowedBytes(bytes.size(), &when);
    // With nothing allowed the inner file is left alone. An empty write also comes here and
    // succeeds, even when the budget is spent.
    bool ok = allowed == 0 || inner_->write(bytes.substr(0, allowed));
    if (allowed < bytes.size()) {
      // What got written reaches the file, as it would from a process killed
      // in the middle of its write.
      if (when == WhenSpent::tear) dieNow();
      ok = false;
    }
    // Passed after a failed write too, so failed writes count in a sweep over kill points.
    files_.killPoint();
    return ok;
  }
  // A cut or a reserve takes nothing from the byte budget, so it can still succeed when writes
  // already fail.
  bool cut(std::uint64_t size) override { return step(inner_->cut(size)); }
  bool reserve(std::uint64_t size) override { return step(inner_->reserve(size)); }
  bool flush() override {
    std::chrono::milliseconds delay{0};
    {
      // The delay is copied and the lock let go before sleeping, so other threads can use the file
      // system meanwhile.
      const std::lock_guard<std::mutex> lock(files_.mutex_);
      delay = files_.flushDelay_;
    }
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    return step(inner_->flush());
  }
  std::optional<std::uint64_t> size() override { return inner_->size(); }
  std::optional<FileStamp> stamp() override { return inner_->stamp(); }
  bool close() override { return inner_->close(); }

 private:
  // The inner operation is the argument, so it has finished before the kill point is reached,
  // whether it succeeded or not.
  bool step(bool ok) {
    files_.killPoint();
    return ok;
  }

  FaultyFileSystem& files_;
  std::unique_ptr<WritableFile> inner_;
};

// previous_ is declared before inner_ and so is set first. fileSystem() is asked while nothing is
// installed, and this object is installed only in the body, so inner_ cannot refer to itself.
FaultyFileSystem::FaultyFileSystem()
    : previous_(useFileSystem(nullptr)), inner_(previous_ != nullptr ? *previous_ : fileSystem()) {
  useFileSystem(this);
}

// Puts back what was found at construction; nested ones must therefore be destroyed in reverse
// order.
FaultyFileSystem::~FaultyFileSystem() { useFileSystem(previous_); }

// The byte budget and what happens at its end are shared with crashAfterBytes and
// tearWritesAfterBytes: the latest call replaces the earlier.
void FaultyFileSystem::failWritesAfterBytes(std::size_t budget) {
  const std::lock_guard<std::mutex> lock(mutex_);
  budget_ = budget;
  whenSpent_ = WhenSpent::fail;
}

void FaultyFileSystem::failOpensForWriting() {
  const std::lock_guard<std::mutex> lock(mutex_);
  failWriteOpens_ = true;
}

void FaultyFileSystem::failFileCreation() {
  const std::lock_guard<std::mutex> lock(mutex_);
  failCreation_ = true;
}

void FaultyFileSystem::crashAfterBytes(std::size_t budget) {
  const std::lock_guard<std::mutex> lock(mutex_);
  budget_ = budget;
  whenSpent_ = WhenSpent::crash;
}

void FaultyFileSystem::tearWritesAfterBytes(std::size_t budget) {
  const std::lock_guard<std::mutex> lock(mutex_);
  budget_ = budget;
  whenSpent_ = WhenSpent::tear;
}

void FaultyFileSystem::crashAtKillPoint(std::size_t count) {
  const std::lock_guard<std::mutex> lock(mutex_);
  killPointsLeft_ = count;
}

void FaultyFileSystem::delayFlushes(std::chrono::milliseconds delay) {
  const std::lock_guard<std::mutex> lock(mutex_);
  flushDelay_ = delay;
}

void FaultyFileSystem::holdLocksElsewhere() {
  const std::lock_guard<std::mutex> lock(mutex_);
  locksElsewhere_ = true;
}

// The count of kill points passed is kept, like the clock.
void FaultyFileSystem::clearWriteFaults() {
  const std::lock_guard<std::mutex> lock(mutex_);
  budget_.reset();
  whenSpent_ = WhenSpent::fail;
  failWriteOpens_ = false;
  failCreation_ = false;
  locksElsewhere_ = false;
  killPointsLeft_.reset();
  flushDelay_ = std::chrono::milliseconds(0);
}

void FaultyFileSystem::useMovingClock() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A second call keeps the time already reached instead of jumping back to the real one.
  if (!movingClock_) movingClock_ = inner_.now();
}

std::size_t FaultyFileSystem::killPointsPassed() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return killPointsPassed_;
}

std::size_t FaultyFileSystem::allowedBytes(std::size_t size, WhenSpent* when) {
  const std::lock_guard<std::mutex> lock(mutex_);
  *when = whenSpent_;
  // No budget means no limit; a budget of 0 lets no byte through.
  if (!budget_) return size;
  // A kill lands between two writes: none of the bytes of the write that
  // would cross the point reach the file.
  if (*budget_ < size && whenSpent_ == WhenSpent::crash) dieNow();
  // With a budget of 10, a write of 6 leaves 4; a second write of 6 is then allowed 4 and leaves
  // 0. In crash mode that second write ends the process above instead, while one of exactly 4
  // would pass.
  const std::size_t allowed = std::min(*budget_, size);
  *budget_ -= allowed;
  return allowed;
}

void FaultyFileSystem::killPoint() {
  const std::lock_guard<std::mutex> lock(mutex_);
  ++killPointsPassed_;
  if (!killPointsLeft_) return;
  // Tested before counting down: with 2 left, two kill points pass and the third ends the process.
  if (*killPointsLeft_ == 0) dieNow();
  --*killPointsLeft_;
}

bool FaultyFileSystem::writeOpensFail() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return failWriteOpens_;
}

bool FaultyFileSystem::creationFails() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A folder that lets nothing be opened for writing lets nothing be created either.
  return failCreation_ || failWriteOpens_;
}

std::unique_ptr<WritableFile> FaultyFileSystem::wrap(std::unique_ptr<WritableFile> file) {
  // A failed open must stay null, or the caller would take the wrapper for an open file.
  if (file == nullptr) return nullptr;
  return std::make_unique<File>(*this, std::move(file));
}

std::FILE* FaultyFileSystem::openForReading(const std::filesystem::path& file) {
  return inner_.openForReading(file);
}

std::unique_ptr<WritableFile> FaultyFileSystem::openToAppend(const std::filesystem::path& file,
                                                             bool create) {
  if (writeOpensFail()) return nullptr;
  // Under failFileCreation an existing file still opens, but a missing one is no longer made.
  return wrap(inner_.openToAppend(file, create && !creationFails()));
}

std::unique_ptr<WritableFile> FaultyFileSystem::openToExtend(const std::filesystem::path& file) {
  if (writeOpensFail()) return nullptr;
  return wrap(inner_.openToExtend(file));
}

std::unique_ptr<WritableFile> FaultyFileSystem::openToOverwrite(const std::filesystem::path& file) {
  if (writeOpensFail()) return nullptr;
  return wrap(inner_.openToOverwrite(file));
}

NewFile FaultyFileSystem::createTemporary(const std::filesystem::path& temporary,
                                          const std::filesystem::path& replacing) {
  if (creationFails()) return NewFile{nullptr, true};
  NewFile made = inner_.createTemporary(temporary, replacing);
  made.file = wrap(std::move(made.file));
  return made;
}

Renamed FaultyFileSystem::rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
  const Renamed renamed = inner_.rename(from, to);
  // Only a rename that took place changes the disk, so only that one passes a kill point; copy and
  // remove do the same.
  if (renamed == Renamed::done) killPoint();
  return renamed;
}

bool FaultyFileSystem::copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (creationFails()) return false;
  const bool copied = inner_.copy(from, to);
  if (copied) killPoint();
  return copied;
}

bool FaultyFileSystem::remove(const std::filesystem::path& file) {
  const bool removed = inner_.remove(file);
  if (removed) killPoint();
  return removed;
}

std::vector<FolderEntry> FaultyFileSystem::list(const std::filesystem::path& folder) {
  return inner_.list(folder);
}

// Not touched by the faults: code that asks first may hear yes and still meet the failure at the
// open.
bool FaultyFileSystem::mayWrite(const std::filesystem::path& file) { return inner_.mayWrite(file); }

bool FaultyFileSystem::folderLetsReplace(const std::filesystem::path& file) {
  return inner_.folderLetsReplace(file);
}

std::optional<FileStamp> FaultyFileSystem::stampOf(const std::filesystem::path& file) {
  return inner_.stampOf(file);
}

LockTry FaultyFileSystem::tryLock(const std::filesystem::path& lockFile) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Decided before the creation faults, so it wins when both are set.
    if (locksElsewhere_) return LockTry{nullptr, true};
  }
  if (creationFails()) {
    // Only a lock file that is there, and can carry a lock as it is, can be
    // had: none can be made or put in the place of a link.
    std::error_code ec;
    // symlink_status does not follow links, so a link is seen as a link and refused even when it
    // leads to a regular file.
    const std::filesystem::file_status there = std::filesystem::symlink_status(lockFile, ec);
    const bool carries = std::filesystem::is_regular_file(there) ||
                         std::filesystem::is_directory(there) || std::filesystem::is_fifo(there);
    if (ec || !carries) return LockTry{};
  }
  return inner_.tryLock(lockFile);
}

FileSystem::Clock::time_point FaultyFileSystem::now() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (movingClock_) return *movingClock_;
  }
  return inner_.now();
}

void FaultyFileSystem::sleepFor(Clock::duration pause) {
  {
    // The block ends the lock before the real sleep, which would otherwise hold up the other
    // threads.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (movingClock_) {
      *movingClock_ += pause;
      return;
    }
  }
  inner_.sleepFor(pause);
}

std::uint64_t FaultyFileSystem::randomNumber() {
  // Each draw changes the generator's state, so threads must take turns.
  const std::lock_guard<std::mutex> lock(mutex_);
  return random_();
}

}  // namespace zorvan::testing
