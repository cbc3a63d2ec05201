// Windows-1251, the code page of every text the bot holds and every data file.
//
// The core works in Windows-1251 bytes only. The front ends convert at their
// edge with utf8ToCp1251 and cp1251ToUtf8; source code writes the bot's own
// texts in readable UTF-8 with the _cp suffix, which converts them while
// compiling, so "Привет"_cp is the six Windows-1251 bytes CF F0 E8 E2 E5 F2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvan {

// Unicode code points of the bytes 0x80 to 0xBF in order; 0x98 has no
// character of its own and maps to U+0098. 0xC0 to 0xFF are А to я.
inline constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// The Windows-1251 byte for a Unicode code point, or '?' when the code page
// has no such character. ASCII maps to itself.
constexpr char cp1251FromCodePoint(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp >= 0x410 && cp <= 0x44F) return static_cast<char>(0xC0 + (cp - 0x410));
  for (int i = 0; i < 64; ++i) {
    if (kCp1251High[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The Unicode code point of a Windows-1251 byte.
constexpr char32_t cp1251ToCodePoint(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x410 + (byte - 0xC0);
  return kCp1251High[byte - 0x80];
}

// Decodes one UTF-8 sequence starting at text[i], advancing i past it. A
// malformed sequence yields U+FFFD and advances by one byte: a stray or
// missing continuation byte, an overlong form (C0 80 is not a NUL), a
// surrogate, or a value past U+10FFFF.
constexpr char32_t decodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + extra >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += extra + 1;
  return cp;
}

// Appends the UTF-8 form of code point cp to out: one to four bytes. A
// surrogate or a value past U+10FFFF, which no UTF-8 text holds, is
// written as U+FFFD.
inline void appendUtf8(std::string* out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// UTF-8 to Windows-1251; characters the code page cannot hold become '?'.
std::string utf8ToCp1251(std::string_view utf8);

// Windows-1251 to UTF-8; every byte has a character, so nothing is lost.
std::string cp1251ToUtf8(std::string_view cp1251);

// A string literal converted to Windows-1251 while compiling (see _cp below).
template <std::size_t N>
struct Cp1251Literal {
  char bytes[N]{};
  std::size_t size = 0;

  consteval Cp1251Literal(const char (&utf8)[N]) {
    const std::string_view text(utf8, N - 1);
    std::size_t i = 0;
    while (i < text.size()) bytes[size++] = cp1251FromCodePoint(decodeUtf8(text, i));
  }
};

namespace literals {
template <Cp1251Literal L>
constexpr std::string_view operator""_cp() {
  return {L.bytes, L.size};
}
}  // namespace literals

}  // namespace zorvan
