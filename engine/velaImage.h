// A decoded image ready for a texture: its pixel size, its format and its levels, level 0 first.
// 32-bit levels hold one 0xAARRGGBB word a pixel, rows top-down; compressed levels hold the 4x4
// blocks as stored in the file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/PixelFormat.h"

struct velaImage {
  int width = 0;
  int height = 0;
  platform::PixelFormat format = platform::PixelFormat::Unknown;
  std::vector<std::vector<uint32_t>> levels;
};
