// The integer BT.601 conversion of packed YCbCr pixels, and its row walk.
#include "platform/video/YCbCr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uint32_t Packed(int y, int cb, int cr) { return uint32_t(y) << 16 | uint32_t(cb) << 8 | uint32_t(cr); }

TEST(YCbCrToArgb, StudioRangeMapsToOpaqueColours) {
  struct Case {
    int y, cb, cr;
    uint32_t argb;
  };
  const Case cases[] = {
      {16, 128, 128, 0xFF000000},   // black
      {235, 128, 128, 0xFFFFFFFF},  // white
      {81, 90, 240, 0xFFFF0000},    // red, green and blue below zero clamped
      {145, 54, 34, 0xFF00FF01},    // green
      {41, 240, 110, 0xFF0000FF},   // blue
      {0, 0, 0, 0xFF008700},        // outside the studio range: clamped per channel
      {255, 255, 255, 0xFFFF7DFF},
      {126, 128, 128, 0xFF808080},  // mid grey
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.argb, platform::YCbCrToArgb(Packed(c.y, c.cb, c.cr))) << c.y << "," << c.cb << "," << c.cr;
}

TEST(ConvertPicture, WritesEachRowAtItsPitchAndLeavesTheRestAlone) {
  // Runs of equal pixels, a change back to an earlier value and a first pixel of packed zero.
  const std::vector<uint32_t> packed = {0,
                                        Packed(235, 128, 128),
                                        Packed(235, 128, 128),
                                        Packed(16, 128, 128),
                                        Packed(81, 90, 240),
                                        Packed(235, 128, 128)};
  std::vector<uint32_t> argb(2 * 5, 0x12345678);
  platform::ConvertPicture(packed.data(), 3, 2, argb.data(), 5);
  const std::vector<uint32_t> expected = {platform::YCbCrToArgb(0), 0xFFFFFFFF, 0xFFFFFFFF, 0x12345678, 0x12345678,
                                          0xFF000000,               0xFFFF0000, 0xFFFFFFFF, 0x12345678, 0x12345678};
  EXPECT_EQ(expected, argb);
}

}  // namespace
