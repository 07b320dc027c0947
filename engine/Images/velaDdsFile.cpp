/*
 * Builds a DDS file in one zeroed buffer: a 128-byte block of signature and header with fields set
 * at fixed offsets, then the pixel words. Each word is stored little-endian, so 0xAARRGGBB lands
 * as blue, green, red and alpha bytes.
 */
#include "engine/Images/velaDdsFile.h"

#include <cstring>

namespace {

void Put32(std::vector<uint8_t>& file, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) file[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> velaEncodeDds(const uint32_t* pixels, int width, int height) {
  constexpr size_t kHeader = 128;
  const size_t count = size_t(width) * size_t(height);
  // Starts all zero, so every header field not set below, such as the depth at offset 24, stays
  // zero.
  std::vector<uint8_t> file(kHeader + count * 4, 0);
  std::memcpy(file.data(), "DDS ", 4);
  Put32(file, 4, 124);                 // header size
  Put32(file, 8, 0x100F);              // caps, height, width, pitch, pixel format
  Put32(file, 12, uint32_t(height));
  Put32(file, 16, uint32_t(width));
  Put32(file, 20, uint32_t(width) * 4);  // pitch
  Put32(file, 28, 1);                  // levels
  Put32(file, 76, 32);                 // pixel format size
  Put32(file, 80, 0x41);               // RGB with alpha
  Put32(file, 88, 32);                 // bits a pixel
  Put32(file, 92, 0x00FF0000);
  Put32(file, 96, 0x0000FF00);
  Put32(file, 100, 0x000000FF);
  Put32(file, 104, 0xFF000000);
  Put32(file, 108, 0x1000);            // a texture
  for (size_t i = 0; i < count; ++i) Put32(file, kHeader + i * 4, pixels[i]);
  return file;
}
