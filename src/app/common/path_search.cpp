/*
 * Tries a bare file name in the absolute folders of a search path until the caller's isFile
 * accepts a candidate. One template, search, serves both systems: entriesOf cuts its lists into
 * entries, and a SearchRules constant holds what differs. The two findOnSearchPath overloads only
 * choose that constant and the extensions.
 */
#include "app/common/path_search.h"

#include <algorithm>
#include <vector>

namespace zorvan {
namespace {

// What tells one system's search path from the other's.
template <typename Char>
struct SearchRules {
  Char listSeparator;
  // Blanks and quotation marks around an entry are dropped.
  bool trimEntries;
  bool (*isSeparator)(Char);
  bool (*isAbsolute)(std::basic_string_view<Char>);
  Char joiner;
  // The joiner follows an entry even when the entry ends with a separator.
  bool alwaysJoin;
};

// The entries are views into list, so its text must outlive them. The cut comes before the
// trimming, so a separator inside quotation marks still splits, and on Windows an entry of nothing
// but blanks and quotation marks vanishes.
template <typename Char>
std::vector<std::basic_string_view<Char>> entriesOf(std::basic_string_view<Char> list,
                                                    const SearchRules<Char>& rules) {
  const auto trimmed = [&rules](Char c) { return rules.trimEntries && (c == ' ' || c == '"'); };
  std::vector<std::basic_string_view<Char>> entries;
  while (true) {
    const std::size_t end = list.find(rules.listSeparator);
    std::basic_string_view<Char> entry = list.substr(0, end);
    while (!entry.empty() && trimmed(entry.front())) entry.remove_prefix(1);
    while (!entry.empty() && trimmed(entry.back())) entry.remove_suffix(1);
    if (!entry.empty()) entries.push_back(entry);
    // At the last entry end is npos, and npos + 1 would wrap to 0, so the loop has to be left
    // before the prefix is removed.
    if (end == std::basic_string_view<Char>::npos) break;
    list.remove_prefix(end + 1);
  }
  return entries;
}

template <typename Char>
std::optional<std::basic_string<Char>> search(
    std::basic_string_view<Char> name, std::basic_string_view<Char> searchPath,
    std::basic_string_view<Char> extensions, const SearchRules<Char>& rules,
    const std::function<bool(const std::basic_string<Char>&)>& isFile) {
  if (name.empty() || std::any_of(name.begin(), name.end(), rules.isSeparator)) return std::nullopt;
  // The empty suffix comes first, so the name as written is tried before any extension.
  std::vector<std::basic_string_view<Char>> suffixes = {{}};
  if (name.find(Char('.')) == std::basic_string_view<Char>::npos) {
    for (std::basic_string_view<Char> extension : entriesOf(extensions, rules)) {
      suffixes.push_back(extension);
    }
  }
  // Folders outside, suffixes inside: for "tool" in C:\Tools;D:\Bin, C:\Tools\tool.CMD wins over
  // D:\Bin\tool.EXE.
  for (std::basic_string_view<Char> folder : entriesOf(searchPath, rules)) {
    if (!rules.isAbsolute(folder)) continue;
    std::basic_string<Char> base(folder);
    // back() needs a non-empty folder, which entriesOf ensures by leaving out empty entries.
    if (rules.alwaysJoin || !rules.isSeparator(base.back())) base += rules.joiner;
    base += name;
    for (std::basic_string_view<Char> suffix : suffixes) {
      std::basic_string<Char> candidate = base;
      candidate += suffix;
      if (isFile(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

bool isPosixSeparator(char c) { return c == '/'; }
bool isPosixAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool isWindowsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

constexpr SearchRules<char> kPosixRules = {':', false, &isPosixSeparator, &isPosixAbsolute,
                                           '/', true};
constexpr SearchRules<char16_t> kWindowsRules = {
    u';', true, &isWindowsSeparator, &isAbsoluteWindowsPath, u'\\', false};

}  // namespace

std::optional<std::string> findOnSearchPath(std::string_view name, std::string_view searchPath,
                                            const std::function<bool(const std::string&)>& isFile) {
  return search<char>(name, searchPath, {}, kPosixRules, isFile);
}

std::optional<std::u16string> findOnSearchPath(
    std::u16string_view name, std::u16string_view searchPath, std::u16string_view extensions,
    const std::function<bool(const std::u16string&)>& isFile) {
  return search<char16_t>(name, searchPath, extensions, kWindowsRules, isFile);
}

// The size test comes first, so the indexing stays in range. A drive needs the separator after its
// colon, as C:Tools is relative to that drive's current folder; \Tools fails for want of a second
// separator.
bool isAbsoluteWindowsPath(std::u16string_view name) {
  const bool drive =
      name.size() >= 3 &&
      ((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z')) &&
      name[1] == u':' && isWindowsSeparator(name[2]);
  const bool share = name.size() >= 3 && isWindowsSeparator(name[0]) && isWindowsSeparator(name[1]);
  return drive || share;
}

}  // namespace zorvan
