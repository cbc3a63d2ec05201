/*
 * Checks the layout arithmetic and the zoom steps against literal pixel values. The design used
 * has a bottom margin of 6 pixels, a gap of 8 above the input box and one of 6 above the status
 * line.
 */
#include "app/common/window_layout.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

// The design's dialog units at 2 pixels a unit across and down.
const WindowDesign kDesign = {{6, 6, 656, 448}, {6, 460, 656, 32}, {6, 500, 656, 26}, 666, 532};

TEST(WindowLayoutTest, TheDesignsSizeGivesTheDesignsControls) {
  const WindowLayout layout = layOutWindow(kDesign, 666, 532, kDefaultZoom);
  EXPECT_EQ(layout.pane, kDesign.pane);
  EXPECT_EQ(layout.status, kDesign.status);
  EXPECT_EQ(layout.input, kDesign.input);
}

TEST(WindowLayoutTest, ALargerWindowOrFontGivesThePaneTheRoom) {
  // For 1000 by 800 the widths grow by 334 to 990. From the bottom up, the input is at 800 - 6 -
  // 26 = 768, the status at 768 - 8 - 32 = 728, and the pane is 728 - 6 - 6 = 716 high.
  const struct {
    const char* what;
    int width, height, zoom;
    Rect pane, status, input;
  } cases[] = {
      {"wider and taller: the pane grows, the rest follows at the bottom",
       1000,
       800,
       100,
       {6, 6, 990, 716},
       {6, 728, 990, 32},
       {6, 768, 990, 26}},
      {"smaller than designed: the design's size", 300, 200, 100, kDesign.pane, kDesign.status,
       kDesign.input},
      {"a larger font: the status line and the box grow, the pane gives way",
       666,
       532,
       150,
       {6, 6, 656, 419},
       {6, 431, 656, 48},
       {6, 487, 656, 39}},
      {"a smaller font keeps the design's heights", 666, 532, 80, kDesign.pane, kDesign.status,
       kDesign.input},
      {"an unknown zoom counts as the step nearest it",
       666,
       532,
       149,
       {6, 6, 656, 419},
       {6, 431, 656, 48},
       {6, 487, 656, 39}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowLayout layout = layOutWindow(kDesign, c.width, c.height, c.zoom);
    EXPECT_EQ(layout.pane, c.pane);
    EXPECT_EQ(layout.status, c.status);
    EXPECT_EQ(layout.input, c.input);
  }
}

TEST(WindowLayoutTest, ZoomStepsUpAndDownWithinTheirRange) {
  // 130 goes to 125 before stepping, which gives 150 and 110; 0 and 9999 land on the end steps,
  // where one direction has nowhere to go.
  const struct {
    int from, in, out;
  } cases[] = {
      {100, 110, 90},  {80, 90, 80}, {400, 400, 300},  {125, 150, 110},
      {130, 150, 110}, {0, 90, 80},  {9999, 400, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(zoomIn(c.from), c.in);
    EXPECT_EQ(zoomOut(c.from), c.out);
  }
  EXPECT_EQ(nearestZoom(100), 100);
  EXPECT_EQ(nearestZoom(-5), 80);
}

}  // namespace
}  // namespace zorvan
