#include "app/common/launch_path.h"

#include <algorithm>

#include "text/cp1251.h"

namespace zorvan {
namespace {

bool isLatinLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "C:" of "C:/..." or "C:...", on Windows.
bool startsWithDrive(std::string_view path) {
  return path.size() >= 2 && isLatinLetter(path[0]) && path[1] == ':';
}

// The drive ("C:") or share ("//server/share") a Windows path begins with;
// empty when it names neither.
std::string_view rootNameOf(std::string_view path) {
  if (startsWithDrive(path)) return path.substr(0, 2);
  if (!path.starts_with("//")) return {};
  const std::size_t server = path.find('/', 2);
  if (server == std::string_view::npos) return path;
  return path.substr(0, std::min(path.find('/', server + 1), path.size()));
}

}  // namespace

bool isStorableLaunchPath(std::string_view utf8Path) {
  std::size_t i = 0;
  while (i < utf8Path.size()) {
    const char32_t cp = decodeUtf8(utf8Path, i);
    if (cp == U'#' || cp == U'\n' || cp == U'\r' || cp == 0) return false;
    // '?' is what the code page gives for a character it has no byte for.
    if (cp != U'?' && cp1251FromCodePoint(cp) == '?') return false;
  }
  return true;
}

std::string launchFolder(std::string_view folder, std::string_view programFolder, PathStyle style) {
  if (folder.empty()) return {};
  const std::string named = cp1251ToUtf8(folder);
  if (style == PathStyle::posix) {
    if (named.front() == '/') return named;
  } else {
    if (startsWithDrive(named) || named.starts_with("//")) return named;
    if (named.front() == '/') return std::string(rootNameOf(programFolder)) + named;
  }
  std::string inProgramFolder(programFolder);
  if (!inProgramFolder.ends_with('/')) inProgramFolder.push_back('/');
  return inProgramFolder + named;
}

}  // namespace zorvan
