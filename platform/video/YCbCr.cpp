#include "platform/video/YCbCr.h"

#include <cstddef>

namespace platform {

namespace {

int Clamp255(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

}  // namespace

uint32_t YCbCrToArgb(uint32_t packed) {
  const int y = int(packed >> 16 & 0xFF);
  const int cb = int(packed >> 8 & 0xFF);
  const int cr = int(packed & 0xFF);
  // 298 (Y - 16), with the chroma offsets and the rounding folded into the constants.
  const int c = 298 * y - 4768;
  const int d = cb - 128;
  const int r = Clamp255((c + 409 * cr - 52224) >> 8);
  const int g = Clamp255((c - 100 * d - 208 * cr + 26752) >> 8);
  const int b = Clamp255((c + 516 * d + 128) >> 8);
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

void ConvertPicture(const uint32_t* packed, int width, int height, uint32_t* argb, int pitch) {
  // Movie pictures have large flat areas: most pixels repeat the one before.
  uint32_t last = 0;
  uint32_t converted = YCbCrToArgb(last);
  for (int row = 0; row < height; ++row) {
    const uint32_t* in = packed + size_t(row) * size_t(width);
    uint32_t* out = argb + size_t(row) * size_t(pitch);
    for (int column = 0; column < width; ++column) {
      if (in[column] != last) {
        last = in[column];
        converted = YCbCrToArgb(last);
      }
      out[column] = converted;
    }
  }
}

}  // namespace platform
