/*
 * Keeps the injected faults in globals shared by the whole process: setters arm them, and the
 * write, open and flush steps consult them. The byte budget and the kill point count run down as
 * calls use them, and stay that way until set again or cleared.
 */
#include "text/write_faults.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>

namespace zorvan {
namespace {
// Empty means no limit, while zero means the limit is used up and the next non-empty write falls
// short.
std::optional<std::size_t> g_budget;
bool g_crashWhenSpent = false;
bool g_failWriteOpens = false;
bool g_failCreation = false;
std::optional<std::size_t> g_killPointsLeft;
std::chrono::milliseconds g_flushDelay{0};

[[noreturn]] void dieNow() {
#ifndef _WIN32
  std::raise(SIGKILL);
#endif
  std::_Exit(137);
}
}  // namespace

void failWritesAfterBytes(std::size_t budget) {
  g_budget = budget;
  // Without this, a crash armed earlier would turn the spent budget into a death instead of a
  // failed write.
  g_crashWhenSpent = false;
}

void failOpensForWriting() { g_failWriteOpens = true; }

void failFileCreation() { g_failCreation = true; }

void crashAfterBytes(std::size_t budget) {
  g_budget = budget;
  g_crashWhenSpent = true;
}

void crashAtKillPoint(std::size_t count) { g_killPointsLeft = count; }

void clearWriteFaults() {
  g_budget.reset();
  g_crashWhenSpent = false;
  g_failWriteOpens = false;
  g_failCreation = false;
  g_killPointsLeft.reset();
  g_flushDelay = std::chrono::milliseconds(0);
}

void delayFlushes(std::chrono::milliseconds delay) { g_flushDelay = delay; }

void waitBeforeFlush() {
  if (g_flushDelay.count() > 0) std::this_thread::sleep_for(g_flushDelay);
}

bool writeOpensFail() { return g_failWriteOpens; }

bool fileCreationFails() { return g_failCreation || g_failWriteOpens; }

void killPoint() {
  if (!g_killPointsLeft) return;
  // Tested before the countdown, so a count of 2 lets two points pass and dies at the third, and
  // the unsigned count never wraps.
  if (*g_killPointsLeft == 0) dieNow();
  --*g_killPointsLeft;
}

bool writeBytes(std::FILE* file, std::string_view data) {
  std::string_view allowed = data;
  if (g_budget) {
    // With 3 left and 5 bytes of data, 3 are written, the budget drops to 0 and the call returns
    // false.
    if (*g_budget < data.size()) allowed = data.substr(0, *g_budget);
    *g_budget -= allowed.size();
  }
  if (!allowed.empty() && std::fwrite(allowed.data(), 1, allowed.size(), file) != allowed.size()) {
    return false;
  }
  // Data that exactly uses up the budget still succeeds; the death comes with the next non-empty
  // write.
  if (allowed.size() != data.size() && g_crashWhenSpent) {
    // What got written reaches the file, as it would from a process killed
    // in the middle of its writes.
    std::fflush(file);
    dieNow();
  }
  return allowed.size() == data.size();
}

std::size_t bytesAllowedToWrite(std::size_t size) {
  if (!g_budget) return size;
  if (*g_budget < size && g_crashWhenSpent) dieNow();
  const std::size_t allowed = std::min(*g_budget, size);
  *g_budget -= allowed;
  return allowed;
}

}  // namespace zorvan
