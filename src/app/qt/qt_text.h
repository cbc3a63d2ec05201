// Conversions at the window's edge: the dialogue holds Windows-1251 bytes,
// Qt holds Unicode.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace zorvan::qt {

inline QString toQt(std::string_view cp1251) {
  return QString::fromStdString(cp1251ToUtf8(cp1251));
}

// Characters Windows-1251 cannot hold become "?".
inline std::string fromQt(const QString& text) { return utf8ToCp1251(text.toStdString()); }

}  // namespace zorvan::qt
