// Conversions at the window's edge: the dialogue holds Windows-1251 bytes,
// Qt holds Unicode.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace zorvan::qt {

inline QString toQt(std::string_view cp1251) {
  return QString::fromStdString(cp1251ToUtf8(cp1251));
}

// Characters Windows-1251 cannot hold become "?".
inline std::string fromQt(const QString& text) { return utf8ToCp1251(text.toStdString()); }

// The Windows-1251 bytes of text, or nothing when it holds a character the
// code page has no byte for: for texts that must be stored as typed.
inline std::optional<std::string> fromQtExactly(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const char32_t codePoint : text.toUcs4()) {
    const char byte = cp1251FromCodePoint(codePoint);
    if (byte == '?' && codePoint != U'?') return std::nullopt;
    bytes += byte;
  }
  return bytes;
}

}  // namespace zorvan::qt
