// Data files in text mode, the same on every platform: "\n" in memory is
// CR LF on disk; CR LF reads back as "\n" and a lone LF also ends a line.
// Paths are Windows-1251 text like everything the core holds; they are
// converted to the host's file names here, at the edge.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zorvan {

enum class FileStatus { ok, missing, failed };

// The host's file name for a Windows-1251 path.
std::filesystem::path hostPath(std::string_view path);

// "\n" becomes CR LF.
std::string toDiskText(std::string_view text);
// CR LF becomes "\n"; a lone CR or LF is kept as it is.
std::string fromDiskText(std::string_view disk);

// Reads the whole file in text mode into *text. Never creates the file.
// Returns missing when there is no such file, failed when it cannot be read
// (a folder, no permission, a read error); *text is then empty.
FileStatus readTextFile(std::string_view path, std::string* text);

// Appends text in text mode, creating the file if missing. When the write
// fails part-way (a full disk), the file is cut back to its old length, so it
// never ends in half a line. Returns false when nothing was appended.
bool appendTextFile(std::string_view path, std::string_view text);

}  // namespace zorvan
