/*
 * Checks that a 1024x768 logical screen is fitted into a window at the largest size that keeps its
 * shape and is centred between bars. It also checks that window pixels map to logical pixels,
 * pixels on a bar fall outside, and a round trip from logical to window and back returns the same
 * pixel.
 */
#include "platform/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using platform::FitLetterbox;
using platform::Letterbox;

TEST(Letterbox, FitsTheLogicalScreenCentredWithBars) {
  struct Case {
    int ww, wh;
    Letterbox expected;
  };
  // For 1920x1080 the tighter scale is 1080/768 = 1.40625. That gives 1440x1080, leaving (1920 -
  // 1440) / 2 = 240 on each side. For 1024x1024 the scale is 1, which leaves (1024 - 768) / 2 =
  // 128 above and below.
  const Case cases[] = {
      {1024, 768, {0, 0, 1024, 768}},   // exact
      {1920, 1080, {240, 0, 1440, 1080}},  // pillar box
      {1024, 1024, {0, 128, 1024, 768}},   // letter box
      {512, 384, {0, 0, 512, 384}},     // scaled down
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Letterbox box = FitLetterbox(c.ww, c.wh, 1024, 768);
    EXPECT_EQ(c.expected.x, box.x) << c.ww << "x" << c.wh;
    EXPECT_EQ(c.expected.y, box.y) << c.ww << "x" << c.wh;
    EXPECT_EQ(c.expected.width, box.width) << c.ww << "x" << c.wh;
    EXPECT_EQ(c.expected.height, box.height) << c.ww << "x" << c.wh;
  }
}

TEST(Letterbox, WindowPixelsMapToLogicalPixelsAndBack) {
  const Letterbox box = FitLetterbox(1920, 1080, 1024, 768);
  int lx = 0, ly = 0;
  platform::WindowToLogical(box, 1024, 768, 240, 0, &lx, &ly);
  EXPECT_EQ(0, lx);
  EXPECT_EQ(0, ly);
  // 1679 = 240 + 1440 - 1 and 1079 are the last picture pixels, so they map to the last logical
  // pixel, 1023x767.
  platform::WindowToLogical(box, 1024, 768, 1679, 1079, &lx, &ly);
  EXPECT_EQ(1023, lx);
  EXPECT_EQ(767, ly);
  platform::WindowToLogical(box, 1024, 768, 100, 500, &lx, &ly);
  EXPECT_LT(lx, 0) << "on the bar, left of the picture";
  for (int x : {0, 1, 511, 1023}) {
    int wx = 0, wy = 0;
    platform::LogicalToWindow(box, 1024, 768, x, 383, &wx, &wy);
    platform::WindowToLogical(box, 1024, 768, wx, wy, &lx, &ly);
    EXPECT_EQ(x, lx);
    EXPECT_EQ(383, ly);
  }
}

}  // namespace
