/*
 * Converts text between Windows-1251, UTF-16 and UTF-8, one character at a time with a code point
 * in the middle. The conversions from UTF-16 share one decoder, which moves the caller's index, so
 * a surrogate pair counts as one character and a broken one as U+FFFD. Nothing is kept between
 * calls, and empty input gives empty output.
 */
#include "app/win32/wide_text.h"

#include "text/cp1251.h"

namespace zorvan::win32 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes one character at text[i], advancing i past it; a lone surrogate
// yields U+FFFD.
char32_t decodeUtf16(std::u16string_view text, std::size_t& i) {
  const char16_t unit = text[i++];
  if (isHighSurrogate(unit)) {
    // The unit after a lone high surrogate is not consumed: D800 followed by "x" gives U+FFFD, and
    // the next call reads "x".
    if (i < text.size() && isLowSurrogate(text[i])) {
      const char16_t low = text[i++];
      return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
    }
    return kReplacement;
  }
  if (isLowSurrogate(unit)) return kReplacement;
  return unit;
}

void appendUtf16(char32_t cp, std::u16string* out) {
  if (cp >= 0x10000 && cp <= 0x10FFFF) {
    // U+1F600 less 0x10000 is 0xF600: the upper bits 0x3D give D83D, the lower ten bits 0x200 give
    // DE00.
    cp -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    out->push_back(static_cast<char16_t>(kReplacement));
  } else {
    out->push_back(static_cast<char16_t>(cp));
  }
}

}  // namespace

std::u16string cp1251ToUtf16(std::string_view cp1251) {
  std::u16string out;
  out.reserve(cp1251.size());
  for (char c : cp1251) {
    out.push_back(static_cast<char16_t>(cp1251ToCodePoint(static_cast<unsigned char>(c))));
  }
  return out;
}

std::string utf16ToCp1251(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  std::size_t i = 0;
  while (i < utf16.size()) out.push_back(cp1251FromCodePoint(decodeUtf16(utf16, i)));
  return out;
}

std::optional<std::string> utf16ToCp1251Exact(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  std::size_t i = 0;
  while (i < utf16.size()) {
    const char32_t cp = decodeUtf16(utf16, i);
    const char byte = cp1251FromCodePoint(cp);
    // A '?' stands both for itself and for a character without a byte; only the code point tells
    // them apart.
    if (byte == '?' && cp != U'?') return std::nullopt;
    out.push_back(byte);
  }
  return out;
}

std::u16string cp1251ToUtf16Lines(std::string_view cp1251) {
  std::u16string out;
  out.reserve(cp1251.size() + cp1251.size() / 16);
  for (char16_t c : cp1251ToUtf16(cp1251)) {
    // What stands before the break is not looked at, so the input must hold bare "\n".
    if (c == u'\n') out.push_back(u'\r');
    out.push_back(c);
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 2);
  std::size_t i = 0;
  while (i < utf16.size()) appendUtf8(&out, decodeUtf16(utf16, i));
  return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = decodeUtf8(utf8, i);
    appendUtf16(cp, &out);
  }
  return out;
}

}  // namespace zorvan::win32
