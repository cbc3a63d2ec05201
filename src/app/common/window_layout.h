// The main window's controls at any size and font size, the same in the Qt
// and the Windows window: the design's size is the smallest and the
// default; a larger window gives the pane the room, the status line and the
// input box follow at the bottom, taller as the font grows; the font size is
// a zoom in steps, kept between runs.
#pragma once

namespace zorvan {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const Rect&) const = default;
};

// The controls at the design's size and font (pixels, as the front end
// converts the design's dialog units), and that client area.
struct WindowDesign {
  Rect pane;
  Rect status;
  Rect input;
  int clientWidth = 0;
  int clientHeight = 0;
};

// The design in dialog units (a quarter of the dialog font's average
// character width across, an eighth of its height down): the Qt window
// converts it as the Windows dialog manager does, and the Windows window's
// dialog template (zorvan.rc, which cannot include this file) holds the same
// numbers, as a test checks.
inline constexpr WindowDesign kDesignInDialogUnits = {
    {3, 3, 328, 224}, {3, 230, 328, 16}, {3, 250, 328, 13}, 333, 266};
// The button Enter in the input box presses: one unit square and outside
// the client area, never seen.
inline constexpr Rect kSayButtonInDialogUnits = {-3, -3, 1, 1};

struct WindowLayout {
  Rect pane;
  Rect status;
  Rect input;

  bool operator==(const WindowLayout&) const = default;
};

// The controls in a client area of the given size (never below the design's)
// at zoomPercent: margins and gaps as designed, the status line and the input
// box as high as designed times the zoom, anchored to the bottom; the pane
// takes the rest (at least one pixel high).
WindowLayout layOutWindow(const WindowDesign& design, int clientWidth, int clientHeight,
                          int zoomPercent);

// The font sizes a person steps through, in percent of the design's font.
inline constexpr int kDefaultZoom = 100;
// Ctrl+plus and Ctrl+minus (and Ctrl+wheel, a step a notch): the next size
// up or down, kept within the steps; an unknown value goes to the step
// nearest it first.
int zoomIn(int percent);
int zoomOut(int percent);
// A value read from the settings file, as one of the steps.
int nearestZoom(int percent);

}  // namespace zorvan
