#include "app/common/paste.h"

#include <algorithm>

namespace zorvan {
namespace {

bool isLineBreak(char32_t c) {
  return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u2028' || c == U'\u2029';
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

std::optional<char32_t> LineJoiner::take(char32_t c) {
  const bool lfOfPair = afterCr_ && c == U'\n';
  afterCr_ = c == U'\r';
  if (lfOfPair) return std::nullopt;
  return isLineBreak(c) ? U' ' : c;
}

std::u16string joinPastedLines(std::u16string_view text, std::size_t room) {
  LineJoiner joiner;
  std::u16string line;
  line.reserve(std::min(text.size(), room));
  for (std::size_t i = 0; i < text.size() && line.size() < room; ++i) {
    const char16_t unit = text[i];
    if (isHighSurrogate(unit) && i + 1 < text.size()) {
      // The pair goes in whole or not at all.
      if (line.size() + 2 > room) break;
      line.push_back(unit);
      line.push_back(text[++i]);
      joiner.reset();
      continue;
    }
    if (const std::optional<char32_t> c = joiner.take(unit))
      line.push_back(static_cast<char16_t>(*c));
  }
  return line;
}

}  // namespace zorvan
