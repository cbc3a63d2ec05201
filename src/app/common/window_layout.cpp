/*
 * Places the three controls from the bottom up: the input box, then the status line above it, then
 * the pane in what remains. Zoom values are first brought to a step of kZoomSteps, by the layout
 * as well as by zooming in or out.
 */
#include "app/common/window_layout.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

namespace zorvan {
namespace {

// Must stay ascending: the binary searches in zoomIn and zoomOut depend on it.
constexpr std::array<int, 11> kZoomSteps = {80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};

// Adding 50 rounds to the nearest pixel: 26 at 125 percent is 3300 / 100 = 33.
int scaled(int pixels, int zoomPercent) { return (pixels * zoomPercent + 50) / 100; }

}  // namespace

WindowLayout layOutWindow(const WindowDesign& design, int clientWidth, int clientHeight,
                          int zoomPercent) {
  const int width = std::max(clientWidth, design.clientWidth);
  const int height = std::max(clientHeight, design.clientHeight);
  const int zoom = nearestZoom(zoomPercent);
  const int bottomMargin = design.clientHeight - (design.input.y + design.input.height);
  const int inputGap = design.input.y - (design.status.y + design.status.height);
  const int statusGap = design.status.y - (design.pane.y + design.pane.height);
  const int grow = width - design.clientWidth;

  WindowLayout layout;
  layout.input = design.input;
  layout.input.width += grow;
  // The maximum keeps a zoom under 100 from shrinking the box below its designed height.
  layout.input.height = std::max(design.input.height, scaled(design.input.height, zoom));
  layout.input.y = height - bottomMargin - layout.input.height;

  layout.status = design.status;
  layout.status.width += grow;
  layout.status.height = std::max(design.status.height, scaled(design.status.height, zoom));
  layout.status.y = layout.input.y - inputGap - layout.status.height;

  layout.pane = design.pane;
  layout.pane.width += grow;
  layout.pane.height = std::max(1, layout.status.y - statusGap - layout.pane.y);
  return layout;
}

// On a tie min_element keeps the first, so 95 becomes 90, not 100.
int nearestZoom(int percent) {
  return *std::min_element(kZoomSteps.begin(), kZoomSteps.end(), [percent](int a, int b) {
    return std::abs(a - percent) < std::abs(b - percent);
  });
}

int zoomIn(int percent) {
  const int at = nearestZoom(percent);
  const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), at);
  return next == kZoomSteps.end() ? at : *next;
}

int zoomOut(int percent) {
  const int at = nearestZoom(percent);
  const auto here = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), at);
  return here == kZoomSteps.begin() ? at : *std::prev(here);
}

}  // namespace zorvan
