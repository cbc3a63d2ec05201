#include "text/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "text/file_system.h"
#include "text/host_file.h"
#include "text/safe_rewrite.h"

namespace zorvan {
namespace {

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

// A killed program's write is cut only at these boundaries of the file.
constexpr std::uintmax_t kWriteBoundary = 4096;
// A file larger than this (damaged, most likely) is appended to with one
// write rather than copied whole for every record.
constexpr std::uintmax_t kLargestWholeRewrite = 64u << 20;

// The first n bytes of the file at path (fewer when it is shorter); false
// when it exists and cannot be read.
bool readHead(const std::filesystem::path& path, std::size_t n, std::string* head) {
  head->clear();
  std::FILE* file = openForReading(path);
  if (file == nullptr) return errno == ENOENT;
  head->resize(n);
  head->resize(std::fread(head->data(), 1, n, file));
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace

std::filesystem::path hostPath(std::string_view path) {
#ifdef _WIN32
  // An absolute name takes the "\\?\" form, which the system does not cut
  // at MAX_PATH characters: a program folder deep enough that a data file's
  // name fits but its temporary or lock file's does not still works. That
  // form is taken as it stands, so "." and ".." are resolved here first.
  std::wstring name = std::filesystem::path(std::u8string(path.begin(), path.end())).wstring();
  std::replace(name.begin(), name.end(), L'/', L'\\');
  const bool drive = name.size() >= 3 && name[1] == L':' && name[2] == L'\\' &&
                     ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'a' && name[0] <= L'z'));
  const bool share = name.starts_with(L"\\\\") && !name.starts_with(L"\\\\?\\") &&
                     !name.starts_with(L"\\\\.\\") && name.size() > 2;
  if (drive) {
    return std::filesystem::path(L"\\\\?\\" +
                                 std::filesystem::path(name).lexically_normal().wstring());
  }
  if (!share) return std::filesystem::path(name);
  // "\\server\share\..." becomes "\\?\UNC\server\share\...".
  return std::filesystem::path(L"\\\\?\\UNC\\" +
                               std::filesystem::path(name.substr(2)).lexically_normal().wstring());
#else
  return std::filesystem::path(std::string(path));
#endif
}

std::FILE* openForReading(const std::filesystem::path& path) {
  return fileSystem().openForReading(path);
}

std::optional<std::filesystem::path> writeTarget(const std::filesystem::path& file, LinkRule rule) {
  std::error_code ec;
  const std::filesystem::file_status own = std::filesystem::symlink_status(file, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return std::nullopt;
  if (!std::filesystem::exists(own)) return file;
  // The link itself is what gets replaced; where it leads does not matter.
  if (rule == LinkRule::replaceLinks && std::filesystem::is_symlink(own)) return file;
  std::filesystem::path target = file;
  if (std::filesystem::is_symlink(own)) {
    // A base shared by several program folders is a link to a file of the
    // same name. A link to anything else may come in an archive from a
    // stranger and lead to any file of the person's ("Log.txt" to a shell's
    // start-up file), so it is never written through.
    target = std::filesystem::canonical(file, ec);
    if (ec || target.filename() != file.filename()) return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(target, ec) || !host::mayWrite(target)) {
    return std::nullopt;
  }
  return target;
}

bool isLinked(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::file_status own = std::filesystem::symlink_status(file, ec);
  if (ec) return false;
  if (std::filesystem::is_symlink(own)) return true;
  return std::filesystem::is_regular_file(own) && std::filesystem::hard_link_count(file, ec) > 1 &&
         !ec;
}

bool startsWithByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") || text.starts_with("\xFF\xFE") ||
         text.starts_with("\xFE\xFF");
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
  std::FILE* file = openForReading(host);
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

bool appendTextFile(std::string_view path, std::string_view text, AppendKind kind, LinkRule rule) {
  const std::optional<std::filesystem::path> target = writeTarget(hostPath(path), rule);
  if (!target) return false;
  const bool replaceLink = rule == LinkRule::replaceLinks && isLinked(*target);
  std::error_code ec;
  // What a symbolic link leads to is not this folder's file: not even read.
  const bool symbolic = std::filesystem::is_symlink(*target, ec);
  std::string head;
  if (!symbolic && readHead(*target, 3, &head) && startsWithByteOrderMark(head)) return false;
  const std::string bytes = toDiskText(text);
  if (replaceLink) return appendToOwnCopy(*target, bytes);
  const std::uintmax_t size = std::filesystem::exists(*target, ec) ? file_size(*target, ec) : 0;
  if (kind == AppendKind::wholeOrNone && !ec && size <= kLargestWholeRewrite &&
      size % kWriteBoundary + bytes.size() > kWriteBoundary) {
    std::string whole;
    if (!readHead(*target, static_cast<std::size_t>(size), &whole) || whole.size() != size) {
      return false;
    }
    whole += bytes;
    switch (replaceFileBytes(*target, whole, Durability::flushToDisk)) {
      case host::Replace::done:
        return true;
      case host::Replace::failed:
        return false;
      case host::Replace::noTemporary:
        break;  // no room for a temporary file: one write is the best left
    }
  }
  return host::appendBytes(*target, bytes);
}

}  // namespace zorvan
