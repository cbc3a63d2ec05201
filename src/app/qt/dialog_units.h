// Dialog units: the window and its controls are laid out in units of the
// dialog font, a quarter of its average character width across and an eighth
// of its height down, so the layout grows and shrinks with the font.
#pragma once

#include <QFontMetrics>
#include <QRect>

namespace zorvan::qt {

struct DialogBaseUnits {
  int x = 0;  // average character width, pixels
  int y = 0;  // character height, pixels
};

// a * b / c rounded to the nearest integer, halves away from zero. c != 0.
int mulDiv(int a, int b, int c);

// The base units of a font: the average advance of the 52 Latin letters,
// rounded to the nearest pixel, and the height of the font.
DialogBaseUnits dialogBaseUnits(const QFontMetrics& metrics);

// Pixels for a distance in dialog units across or down.
int dialogX(const DialogBaseUnits& units, int x);
int dialogY(const DialogBaseUnits& units, int y);

// The pixel rectangle of a rectangle in dialog units. Its edges are converted,
// not its size, so neighbouring controls neither overlap nor leave gaps.
QRect dialogRect(const DialogBaseUnits& units, int x, int y, int width, int height);

}  // namespace zorvan::qt
