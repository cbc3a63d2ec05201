/*
 * Routes every fileSystem() call through one atomic pointer, where null selects the host's own.
 */
#include "text/file_system.h"

#include <atomic>

namespace zorvan {
namespace {

std::atomic<FileSystem*> g_replaced{nullptr};

}  // namespace

FileSystem& fileSystem() {
  FileSystem* replaced = g_replaced.load(std::memory_order_acquire);
  return replaced != nullptr ? *replaced : hostFileSystem();
}

FileSystem* useFileSystem(FileSystem* files) {
  // The release half pairs with fileSystem()'s acquire load, so other threads see *files fully set
  // up.
  return g_replaced.exchange(files, std::memory_order_acq_rel);
}

}  // namespace zorvan
