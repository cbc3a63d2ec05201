// Data files in text mode, the same on every platform: "\n" in memory is
// CR LF on disk; CR LF reads back as "\n" and a lone LF also ends a line.
// Paths are in the host's own narrow form, as the system names the program
// folder: the bytes of the name on POSIX systems, UTF-8 on Windows.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

enum class FileStatus { ok, missing, failed };

// The host's file name for a path in the host's narrow form: the same bytes
// on POSIX systems, UTF-8 turned into UTF-16 on Windows.
std::filesystem::path hostPath(std::string_view path);

// How a write treats a data file that is a link.
enum class LinkRule {
  // A symbolic link to a regular file of the same name is written through:
  // a base shared by several program folders. Any other symbolic link is
  // left alone. A file with other names (hard links) is written as it is.
  followSameName,
  // The file belongs to this program folder alone: a symbolic link of any
  // kind, or a file that has other names, is replaced by a regular file of
  // its own, never written through; the file it led to stays as it was.
  replaceLinks,
};

// Where a write to the data file at path goes: the file itself, or, when it
// is a symbolic link to a regular file of the same name and the rule
// follows such links, that file. Nothing when the file must not be written:
// with followSameName a link to anything else or to nothing; something that
// is not a file (a link with replaceLinks is replaced, so it counts as
// a file); a file the person may not write. A missing file is its own
// target, to be created.
std::optional<std::filesystem::path> writeTarget(const std::filesystem::path& file,
                                                 LinkRule rule = LinkRule::followSameName);

// Whether the file itself is a symbolic link, or a regular file with other
// names (hard links); not following a link. False when it is missing.
bool isLinked(const std::filesystem::path& file);

// Opens the file for reading bytes, as fopen's "rb" does; nullptr with errno
// ENOENT when it is missing. On Windows the file stays open to other
// programs' reads, writes, renames and deletion meanwhile, so that another
// copy's replacing it is not held up.
std::FILE* openForReading(const std::filesystem::path& path);

// Whether text begins with a UTF-8 or UTF-16 byte-order mark: a file saved
// in another encoding by a text editor, which Windows-1251 bytes added to
// it would spoil.
bool startsWithByteOrderMark(std::string_view text);

// "\n" becomes CR LF.
std::string toDiskText(std::string_view text);
// CR LF becomes "\n"; a lone CR or LF is kept as it is.
std::string fromDiskText(std::string_view disk);

// Reads the whole file in text mode into *text. Never creates the file.
// Returns missing when there is no such file, failed when it cannot be read
// (a folder, no permission, a read error); *text is then empty.
FileStatus readTextFile(std::string_view path, std::string* text);

enum class AppendKind {
  // One write. The system can cut even one write short when the program is
  // killed during it, at a 4 KiB boundary of the file: a text that crosses
  // one may then be left in part.
  oneWrite,
  // All of the text or none of it, even when the program is killed: a text
  // that would cross a 4 KiB boundary is added by rewriting the whole file
  // safely (rewriteFile). Only for a caller that holds the file's lock, as
  // a rewrite would drop what another copy appends meanwhile.
  wholeOrNone,
};

// Appends text in text mode, creating the file if missing, with one write,
// so that the text of one call is never mixed with another copy's. When the
// write fails part-way (a full disk), the file is cut back to its old
// length, so it never ends in half a line. Writes through a link only as
// writeTarget allows, and never to a file that begins with a byte-order
// mark. With replaceLinks a linked file is replaced safely by a file of its
// own: a symbolic link by one holding text alone (what it led to is not
// copied into the folder), a file with other names by a copy of it with
// text added. Returns false when nothing was appended.
bool appendTextFile(std::string_view path, std::string_view text,
                    AppendKind kind = AppendKind::oneWrite,
                    LinkRule rule = LinkRule::followSameName);

}  // namespace zorvan
