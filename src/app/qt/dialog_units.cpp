/*
 * Converts dialog units to pixels. mulDiv does the rounding for both axes, dialogBaseUnits
 * measures the font, and dialogRect converts each edge and takes the size as the difference.
 */
#include "app/qt/dialog_units.h"

#include <cstdint>
#include <cstdlib>

namespace zorvan::qt {

int mulDiv(int a, int b, int c) {
  // The product needs 64 bits: 2^20 times 2^12 is already 2^32, too large for a 32-bit int.
  const std::int64_t product = std::int64_t{a} * b;
  const std::int64_t half = std::llabs(c) / 2;
  // Rounding the magnitude keeps halves moving away from zero on both sides.
  const bool negative = (product < 0) != (c < 0);
  // Adding half the divisor rounds the magnitude: for 2 * 7 / 4 it is (14 + 2) / 4 = 4.
  const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

DialogBaseUnits dialogBaseUnits(const QFontMetrics& metrics) {
  const int advance = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The advance of 52 letters halved and rounded: (advance / 26 + 1) / 2.
  return {(advance / 26 + 1) / 2, metrics.height()};
}

int dialogX(const DialogBaseUnits& units, int x) { return mulDiv(x, units.x, 4); }
int dialogY(const DialogBaseUnits& units, int y) { return mulDiv(y, units.y, 8); }

QRect dialogRect(const DialogBaseUnits& units, int x, int y, int width, int height) {
  const int left = dialogX(units, x);
  const int top = dialogY(units, y);
  const int right = dialogX(units, x + width);
  const int bottom = dialogY(units, y + height);
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace zorvan::qt
