#include "app/common/launch_path.h"

#include "text/cp1251.h"

namespace zorvan {

bool isStorableLaunchPath(std::string_view utf8Path) {
  std::size_t i = 0;
  while (i < utf8Path.size()) {
    const char32_t cp = decodeUtf8(utf8Path, i);
    if (cp == U'#' || cp == U'\n' || cp == U'\r') return false;
    // '?' is what the code page gives for a character it has no byte for.
    if (cp != U'?' && cp1251FromCodePoint(cp) == '?') return false;
  }
  return true;
}

}  // namespace zorvan
