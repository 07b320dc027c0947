// A decoded image ready for a texture: its pixel size, its format and its levels, level 0 first.
// 32-bit levels hold one 0xAARRGGBB word a pixel, rows top-down; compressed levels hold the 4x4
// blocks as stored in the file.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Images/velaImageLevel.h"
#include "platform/PixelFormat.h"

// The most pixels an image or texture may have (8192 x 4096, 128 MiB as 32-bit pixels): a few
// bytes of header can claim far more, and the memory would be taken before the data is seen.
constexpr int64_t velaMaxImagePixels = int64_t(8192) * 4096;

// True when both sides lie in 1..maxSide and the area within velaMaxImagePixels.
inline bool velaImageSizeFits(int64_t width, int64_t height, int maxSide) {
  return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= velaMaxImagePixels;
}

struct velaImage {
  int width = 0;
  int height = 0;
  platform::PixelFormat format = platform::PixelFormat::Unknown;
  std::vector<velaImageLevel> levels;
};
