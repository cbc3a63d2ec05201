// Rewriting a whole data file so that a crash or a full disk leaves either the
// old file or the new one, never a truncated one: the new text goes to a
// temporary file in the same folder, which is then renamed over the old file.
#pragma once

#include <string_view>

namespace zorvan {

enum class Durability {
  // Flush the temporary file to the disk before the rename: for files that
  // hold what the person taught.
  flushToDisk,
  // Skip the flush: for files rewritten on every turn, where speed matters
  // more and the rename alone still keeps the old file whole.
  skipFlush,
};

// Replaces the file at path (Windows-1251) with text, written in text mode.
// Returns false, leaving the old file as it was, when anything fails; the
// temporary file is removed then.
bool rewriteFile(std::string_view path, std::string_view text, Durability durability);

}  // namespace zorvan
