/*
 * Splits the folder list into entries, joins each absolute folder with the name and returns the
 * first candidate accepted by isFile, the only check on whether a file exists.
 */
#include "app/win32/path_search.h"

#include <vector>

namespace zorvan::win32 {
namespace {

// The views point into list, whose text must outlive them. For example, "C:\a b"; ;D:\x gives C:\a
// b and D:\x.
std::vector<std::u16string_view> entriesOf(std::u16string_view list) {
  std::vector<std::u16string_view> entries;
  while (true) {
    const std::size_t end = list.find(u';');
    std::u16string_view entry = list.substr(0, end);
    while (!entry.empty() && (entry.front() == u' ' || entry.front() == u'"')) {
      entry.remove_prefix(1);
    }
    while (!entry.empty() && (entry.back() == u' ' || entry.back() == u'"')) entry.remove_suffix(1);
    if (!entry.empty()) entries.push_back(entry);
    if (end == std::u16string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return entries;
}

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

// "C:tool" fails for want of a separator after the colon: Windows reads it relative to the current
// folder of that drive.
bool isAbsoluteWindowsPath(std::u16string_view name) {
  const bool drive =
      name.size() >= 3 &&
      ((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z')) &&
      name[1] == u':' && isSeparator(name[2]);
  const bool share = name.size() >= 3 && isSeparator(name[0]) && isSeparator(name[1]);
  return drive || share;
}

std::optional<std::u16string> findOnPath(std::u16string_view name, std::u16string_view pathVariable,
                                         std::u16string_view pathExtensions,
                                         const std::function<bool(const std::u16string&)>& isFile) {
  if (name.empty()) return std::nullopt;
  // The empty extension comes first, so with .COM;.EXE the name tool is tried as tool, tool.COM
  // and tool.EXE in one folder before the next.
  std::vector<std::u16string_view> extensions = {u""};
  if (name.find(u'.') == std::u16string_view::npos) {
    for (std::u16string_view extension : entriesOf(pathExtensions)) {
      extensions.push_back(extension);
    }
  }
  for (std::u16string_view folder : entriesOf(pathVariable)) {
    // An entry such as "." would bring the current folder back into the search.
    if (!isAbsoluteWindowsPath(folder)) continue;
    std::u16string base(folder);
    // An absolute folder is never empty, so back() is valid; "C:\" keeps its own separator.
    if (!isSeparator(base.back())) base += u'\\';
    base += name;
    for (std::u16string_view extension : extensions) {
      std::u16string candidate = base + std::u16string(extension);
      if (isFile(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace zorvan::win32
