/*
 * Picks how to colour the screen from what the terminal reports, and computes the fallback pair
 * for palettes of 256 entries. The search tries pairs of xterm palette colours, measuring
 * closeness in L*a*b* and legibility by contrast ratio; both measures start from linear light.
 */
#include "app/tui/palette.h"

#include <array>
#include <cmath>

namespace zorvan::tui {
namespace {

// A terminal that takes any 24-bit colour as a colour number.
constexpr int kDirectColours = 1 << 24;
constexpr double kReadableContrast = 4.5;

bool isLinuxConsole(std::string_view term) { return term == "linux" || term.starts_with("linux-"); }

// Undoes the sRGB curve, which is a straight line near black and a power above it; channel runs
// from 0 to 255.
double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) {
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

// Taking the lighter colour as numerator makes the order of the arguments irrelevant; equal
// colours give 1.
double contrast(Rgb a, Rgb b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Lab {
  double l, a, b;
};

// Dividing x and z by the D65 white point makes white and the neutral greys come out with a and b
// near 0.
Lab toLab(Rgb c) {
  const double r = linear(c.red), g = linear(c.green), b = linear(c.blue);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double difference(Rgb a, Rgb b) {
  const Lab p = toLab(a), q = toLab(b);
  return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

}  // namespace

// Needs an index of 16 to 255, as a lower one would index kLevels out of range. For 130, cube is
// 114, whose base-6 digits 3, 1, 0 give (175, 95, 0).
Rgb xtermColour(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  static constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[static_cast<std::size_t>(cube / 36)],
          kLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kLevels[static_cast<std::size_t>(cube % 6)]};
}

ColourPair nearestReadablePair() {
  // The search runs once, on the first call; later calls return the stored pair.
  static const ColourPair nearest = [] {
    ColourPair best;
    double bestDifference = INFINITY;
    for (int background = 16; background < 256; ++background) {
      const Rgb back = xtermColour(background);
      const double backDifference = difference(back, kBrown);
      // The text's difference cannot be negative, so a background already this far off cannot beat
      // the best pair.
      if (backDifference >= bestDifference) continue;
      for (int foreground = 16; foreground < 256; ++foreground) {
        const Rgb fore = xtermColour(foreground);
        const double total = backDifference + difference(fore, kLightGrey);
        if (total < bestDifference && contrast(fore, back) >= kReadableContrast) {
          best = {foreground, background};
          bestDifference = total;
        }
      }
    }
    return best;
  }();
  return nearest;
}

Palette choosePalette(const TerminalColours& terminal) {
  // Tested first, because a direct-colour terminal would also pass the 256 test below.
  if (terminal.colours >= kDirectColours) return Palette::brownDirect;
  if (terminal.colours >= 256) {
    return terminal.canChangeColour ? Palette::brownRedefined : Palette::brown256;
  }
  if (terminal.colours >= 8 && isLinuxConsole(terminal.term)) return Palette::brown8;
  return Palette::terminalDefault;
}

std::string directColourTerm(std::string_view term, std::string_view colorTerm) {
  if (colorTerm != "truecolor" && colorTerm != "24bit") return {};
  if (!term.starts_with("xterm") || term.ends_with("-direct")) return {};
  return "xterm-direct";
}

}  // namespace zorvan::tui
