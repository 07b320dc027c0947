/*
 * Checks the format ranks, names and colour depths, and velaChooseFullScreenFormat, which looks
 * only at modes of exactly the asked width and height and returns the best-ranked format among
 * them, or Unknown when none fits.
 */
#include "engine/Interface/velaDisplayMode.h"

#include <gtest/gtest.h>

namespace {

using platform::DisplayMode;
using platform::PixelFormat;

TEST(velaDisplayMode, RanksNamesAndColourDepths) {
  struct Case {
    PixelFormat format;
    int rank;
    const char* name;
    int depth;
  };
  const Case cases[] = {
      {PixelFormat::Unknown, 0, "UNKNOWN", 16},   {PixelFormat::DXT1, 0, "UNKNOWN", 16},
      {PixelFormat::R5G6B5, 1, "R5G6B5", 16},     {PixelFormat::X1R5G5B5, 2, "X1R5G5B5", 16},
      {PixelFormat::A1R5G5B5, 3, "A1R5G5B5", 16}, {PixelFormat::X8R8G8B8, 4, "X8R8G8B8", 32},
      {PixelFormat::A8R8G8B8, 5, "A8R8G8B8", 32},
  };
  // Formats outside the ranked list, DXT1 among them, rank 0, are named UNKNOWN and count as
  // 16-bit.
  for (const Case& c : cases) {
    EXPECT_EQ(c.rank, velaFormatRank(c.format)) << c.name;
    EXPECT_STREQ(c.name, velaFormatName(c.format));
    EXPECT_EQ(c.depth, velaColorDepth(c.format)) << c.name;
  }
}

TEST(velaDisplayMode, FullScreenChoiceTakesTheBestFormatOfTheExactSize) {
  const std::vector<DisplayMode> modes = {
      {1024, 768, PixelFormat::R5G6B5},   {1024, 768, PixelFormat::A1R5G5B5}, {1024, 768, PixelFormat::X1R5G5B5},
      {1024, 768, PixelFormat::X8R8G8B8}, {1280, 1024, PixelFormat::A8R8G8B8}, {1024, 769, PixelFormat::A8R8G8B8},
  };
  struct Case {
    int width;
    int height;
    int depth;
    PixelFormat expected;
  };
  // A request of 16 limits the choice to 16-bit formats, so A1R5G5B5 (rank 3) beats R5G6B5 and
  // X1R5G5B5; and 1024 x 769 never stands in for 1024 x 768.
  const Case cases[] = {
      {1024, 768, 32, PixelFormat::X8R8G8B8},
      {1024, 768, 16, PixelFormat::A1R5G5B5},  // 16-bit requests see only the 16-bit formats
      {1024, 768, 24, PixelFormat::X8R8G8B8},  // only 16 restricts
      {1280, 1024, 32, PixelFormat::A8R8G8B8},
      {1280, 1024, 16, PixelFormat::Unknown},
      {800, 600, 32, PixelFormat::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, velaChooseFullScreenFormat(modes, c.width, c.height, c.depth))
        << c.width << "x" << c.height << "x" << c.depth;
  EXPECT_EQ(PixelFormat::Unknown, velaChooseFullScreenFormat({}, 1024, 768, 32));
}

}  // namespace
