#include "text/safe_rewrite.h"

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "text/text_file.h"
#include "text/write_faults.h"

namespace zorvan {
namespace {

// A temporary file is the data file's name, a dot, 16 hexadecimal digits
// and ".tmp": "Baza.bzk.0123456789abcdef.tmp".
constexpr std::size_t kSuffixDigits = 16;
constexpr std::string_view kSuffixEnd = ".tmp";

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
  static std::mt19937_64 generator{std::random_device{}()};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                static_cast<unsigned long long>(generator()));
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
  if (!target || writeOpensFail()) return host::Replace::failed;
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
  if (!target || writeOpensFail()) return false;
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
  const std::filesystem::path temporary = temporaryBeside(target);
  bool ok = std::filesystem::copy_file(target, temporary, ec) && !ec &&
            host::appendBytes(temporary, bytes);
  if (ok) {
    std::filesystem::rename(temporary, target, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temporary, ec);
  return ok;
}

void removeStaleTemporaries(std::string_view path, std::chrono::seconds maxAge, LinkRule rule) {
  std::filesystem::path data = hostPath(path);
  if (rule == LinkRule::followSameName) {
    if (const std::optional<std::filesystem::path> target = writeTarget(data)) data = *target;
  }
  const std::string dataName = data.filename().string();
  std::error_code ec;
  const auto oldest = std::filesystem::file_time_type::clock::now() - maxAge;
  std::filesystem::directory_iterator entries(listableFolder(data.parent_path()), ec);
  for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
    const std::filesystem::directory_entry& entry = *entries;
    std::error_code entryError;
    if (!isTemporaryOf(entry.path().filename().string(), dataName)) continue;
    if (!entry.is_regular_file(entryError) || entry.is_symlink(entryError)) continue;
    const auto changed = entry.last_write_time(entryError);
    if (entryError || changed > oldest) continue;
    std::filesystem::remove(entry.path(), entryError);
  }
}

}  // namespace zorvan
