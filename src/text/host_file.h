// The data-file writers that must leave a whole file at every moment:
// appending with one write, replacing a file by a renamed temporary file,
// writing a file in place, built on the steps of the file system the core
// uses (file_system.h). Paths are the host's (hostPath). Nothing here
// follows a symbolic link when it creates or writes a file; the callers
// decide beforehand which file a write goes to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "text/file_system.h"

namespace zorvan::host {

// Whether the person may change the existing file: the system lets them
// write it, and it is not marked read-only. A file without any write
// permission was protected on purpose and counts as read-only even for an
// administrator, whom the system would let write it.
bool mayWrite(const std::filesystem::path& file);

// Appends bytes to file, creating it if missing, with one write (a short
// write is continued), so that a kill leaves all of them or none. When not
// all of them get in (a full disk), the file is cut back to its old length.
// False when nothing was appended.
bool appendBytes(const std::filesystem::path& file, std::string_view bytes);

enum class Replace {
  done,
  // The folder does not let the person create the temporary file, or
  // replace the file with it; nothing was changed.
  noTemporary,
  // Anything else failed; the old file is as it was and the temporary file
  // is gone.
  failed,
};

// Writes bytes to a new temporary file (which must not exist), gives it the
// permission bits of file and, where the system allows, its owner and group,
// flushes it to the disk when asked, and renames it over file.
Replace replaceThroughTemporary(const std::filesystem::path& file,
                                const std::filesystem::path& temporary, std::string_view bytes,
                                bool flush);

// Whether replaceThroughTemporary could replace file now: a temporary file
// is made at `temporary` (which must not exist) and removed again, and the
// folder is looked at for what would refuse the rename. done, noTemporary,
// or failed when anything else fails.
Replace mayReplace(const std::filesystem::path& file, const std::filesystem::path& temporary);

// White space that reads as nothing after a text in a data file: a line end
// and blanks, `length` bytes in all (a lone line end when 1).
inline std::string paddingOf(std::size_t length) {
  std::string padding(length, ' ');
  if (length > 0) padding.front() = '\n';
  return padding;
}

// Writes bytes over the existing file from its start, with one write, and
// cuts it to their length. A shorter text is written padded with white space
// (paddingOf) to the old length, so that a kill before the cut leaves the new
// text followed by white space, never by the old text's end. Room for a
// longer text is reserved first where the system can, without making the
// file longer, so a full disk then leaves the old file. A kill during the
// write itself can cut it at a 4 KiB boundary of the file: only a file that
// fits in one such block, old and new, goes over whole at every moment.
bool overwriteInPlace(const std::filesystem::path& file, std::string_view bytes, bool flush);

using zorvan::FileStamp;

// The stamp of the file, not following a link. Nothing when it is missing,
// a link or anything but a regular file, has other names (hard links), or
// has no write permission.
std::optional<FileStamp> stampOf(const std::filesystem::path& file);

enum class Append {
  done,
  // The file is not the one expected (another file, another size or change
  // time, a link, protected, gone); nothing was written.
  changed,
  // The write failed; the file was cut back to its old length where it
  // could be.
  failed,
};

// Appends bytes to the existing file if its stamp is still `expected`, with
// one write as appendBytes does, and gives the stamp it has then.
Append appendIfUnchanged(const std::filesystem::path& file, const FileStamp& expected,
                         std::string_view bytes, FileStamp* after);

}  // namespace zorvan::host
