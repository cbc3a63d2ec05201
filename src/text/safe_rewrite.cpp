#include "text/safe_rewrite.h"

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "text/file_system.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

// A temporary file is the data file's name, a dot, 16 hexadecimal digits
// and ".tmp": "Baza.bzk.0123456789abcdef.tmp".
constexpr std::size_t kSuffixDigits = 16;
constexpr std::string_view kSuffixEnd = ".tmp";

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                static_cast<unsigned long long>(fileSystem().randomNumber()));
  std::filesystem::path temp = target;
  temp += suffix;
  return temp;
}

// The folder in a form the standard library can list: on Windows its folder
// listing does not take the "\\?\" form and lists another folder instead,
// so the plain form is used (a folder too long for it is then not listed).
std::filesystem::path listableFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
  const std::wstring name = folder.wstring();
  if (name.starts_with(L"\\\\?\\UNC\\")) return std::filesystem::path(L"\\\\" + name.substr(8));
  if (name.starts_with(L"\\\\?\\")) return std::filesystem::path(name.substr(4));
#endif
  return folder;
}

bool isTemporaryOf(const std::string& name, const std::string& dataName) {
  if (name.size() != dataName.size() + 1 + kSuffixDigits + kSuffixEnd.size()) return false;
  if (!name.starts_with(dataName) || name[dataName.size()] != '.' || !name.ends_with(kSuffixEnd)) {
    return false;
  }
  for (std::size_t i = dataName.size() + 1; i < dataName.size() + 1 + kSuffixDigits; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

host::Replace replaceFile(std::string_view path, std::string_view text, Durability durability,
                          LinkRule rule) {
  const std::optional<std::filesystem::path> target = writeTarget(hostPath(path), rule);
  if (!target) return host::Replace::failed;
  return replaceFileBytes(*target, toDiskText(text), durability);
}

host::Replace mayReplaceFile(std::string_view path, LinkRule rule) {
  const std::optional<std::filesystem::path> target = writeTarget(hostPath(path), rule);
  if (!target) return host::Replace::failed;
  return host::mayReplace(*target, temporaryBeside(*target));
}

bool rewriteFile(std::string_view path, std::string_view text, Durability durability,
                 LinkRule rule) {
  const std::optional<std::filesystem::path> target = writeTarget(hostPath(path), rule);
  if (!target) return false;
  const std::string bytes = toDiskText(text);
  switch (replaceFileBytes(*target, bytes, durability)) {
    case host::Replace::done:
      return true;
    case host::Replace::failed:
      return false;
    case host::Replace::noTemporary:
      break;
  }
  // Written in place, a link would carry the text to the file it leads to.
  if (rule == LinkRule::replaceLinks && isLinked(*target)) return false;
  // The folder is not the person's (shared by several people), but the file
  // is theirs to write: written in place, as it would be without the
  // temporary file, rather than never. A missing file cannot be made here.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*target, ec)) return false;
  return host::overwriteInPlace(*target, bytes, durability == Durability::flushToDisk);
}

host::Replace replaceFileBytes(const std::filesystem::path& target, std::string_view bytes,
                               Durability durability) {
  return host::replaceThroughTemporary(target, temporaryBeside(target), bytes,
                                       durability == Durability::flushToDisk);
}

bool appendToOwnCopy(const std::filesystem::path& target, std::string_view bytes) {
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    return host::replaceThroughTemporary(target, temporaryBeside(target), bytes, false) ==
           host::Replace::done;
  }
  // The copy keeps the permission bits; a kill before the rename leaves the
  // temporary file, removed at a later start.
  FileSystem& files = fileSystem();
  const std::filesystem::path temporary = temporaryBeside(target);
  bool ok = files.copy(target, temporary) && host::appendBytes(temporary, bytes);
  ok = ok && files.rename(temporary, target) == Renamed::done;
  if (!ok) files.remove(temporary);
  return ok;
}

void removeStaleTemporaries(std::string_view path, std::chrono::seconds maxAge, LinkRule rule) {
  std::filesystem::path data = hostPath(path);
  if (rule == LinkRule::followSameName) {
    if (const std::optional<std::filesystem::path> target = writeTarget(data)) data = *target;
  }
  const std::string dataName = data.filename().string();
  FileSystem& files = fileSystem();
  const auto oldest = std::filesystem::file_time_type::clock::now() - maxAge;
  for (const FolderEntry& entry : files.list(listableFolder(data.parent_path()))) {
    if (!isTemporaryOf(entry.path.filename().string(), dataName)) continue;
    if (!entry.regular || entry.link || entry.changed > oldest) continue;
    files.remove(entry.path);
  }
}

}  // namespace zorvan
