#include "text/text_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "text/cp1251.h"
#include "text/write_faults.h"

namespace zorvan {
namespace {

std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(path.c_str(), wmode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

// CR LF becomes LF, in place.
void dropCarriageReturnsBeforeLineFeeds(std::string* text) {
  std::string& t = *text;
  std::size_t out = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
    t[out++] = t[i];
  }
  t.resize(out);
}

}  // namespace

std::filesystem::path hostPath(std::string_view path) {
  const std::string utf8 = cp1251ToUtf8(path);
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string toDiskText(std::string_view text) {
  std::string disk;
  disk.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') disk.push_back('\r');
    disk.push_back(c);
  }
  return disk;
}

std::string fromDiskText(std::string_view disk) {
  std::string text(disk);
  dropCarriageReturnsBeforeLineFeeds(&text);
  return text;
}

FileStatus readTextFile(std::string_view path, std::string* text) {
  text->clear();
  const std::filesystem::path host = hostPath(path);
  std::error_code ec;
  if (!std::filesystem::exists(host, ec)) return ec ? FileStatus::failed : FileStatus::missing;
  if (!std::filesystem::is_regular_file(host, ec)) return FileStatus::failed;
  std::FILE* file = openFile(host, "rb");
  if (file == nullptr) return errno == ENOENT ? FileStatus::missing : FileStatus::failed;
  // One read into a buffer of the file's size, then the line ends are
  // converted in place: start-up reads the whole knowledge base this way.
  std::string disk;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0) disk.reserve(static_cast<std::size_t>(size));
    std::fseek(file, 0, SEEK_SET);
  }
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) disk.append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return FileStatus::failed;
  dropCarriageReturnsBeforeLineFeeds(&disk);
  *text = std::move(disk);
  return FileStatus::ok;
}

bool appendTextFile(std::string_view path, std::string_view text) {
  const std::filesystem::path host = hostPath(path);
  std::error_code ec;
  const std::filesystem::file_status link = std::filesystem::symlink_status(host, ec);
  if (std::filesystem::is_symlink(link) && !std::filesystem::exists(host, ec)) {
    // A link that leads nowhere: appending would create a file wherever it
    // points. Left alone, as a file that cannot be opened.
    return false;
  }
  if (std::filesystem::exists(host, ec) && !std::filesystem::is_regular_file(host, ec)) {
    return false;
  }
  if (writeOpensFail()) return false;
  std::FILE* file = openFile(host, "ab");
  if (file == nullptr) return false;
  std::fseek(file, 0, SEEK_END);
  const long oldSize = std::ftell(file);
  bool ok = writeBytes(file, toDiskText(text));
  ok = (std::fflush(file) == 0) && ok;
  std::fclose(file);
  if (!ok && oldSize >= 0) {
    // Take back the part that did get written: half a record would read back
    // as a damaged record at the next start.
    std::filesystem::resize_file(host, static_cast<std::uintmax_t>(oldSize), ec);
  }
  return ok;
}

}  // namespace zorvan
