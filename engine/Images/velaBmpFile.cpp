/*
 * Writes a 24-bit uncompressed BMP: a 14-byte file header, a 40-byte info header, then the rows
 * from the bottom one up. Each pixel is stored as blue, green and red bytes, and each row is
 * padded with zeros to a multiple of four bytes.
 */
#include "engine/Images/velaBmpFile.h"

#include <cstddef>

namespace {

// Little-endian: the low byte goes first.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> velaEncodeBmp(const std::vector<uint32_t>& pixels, int width, int height) {
  // Rounds three bytes a pixel up to a multiple of four: width 5 gives 15 bytes, stored as 16.
  const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * uint32_t(height);
  constexpr uint32_t kHeaders = 14 + 40;
  std::vector<uint8_t> out;
  out.reserve(kHeaders + imageBytes);
  // File header.
  out.push_back('B');
  out.push_back('M');
  Put32(out, kHeaders + imageBytes);
  Put32(out, 0);
  // The pixels start right after the 54 bytes of the two headers.
  Put32(out, kHeaders);
  // Info header: positive height means bottom-up rows.
  Put32(out, 40);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));
  Put16(out, 1);   // planes
  Put16(out, 24);  // bits a pixel
  Put32(out, 0);   // no compression
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int row = height - 1; row >= 0; --row) {
    const uint32_t* in = pixels.data() + std::size_t(row) * std::size_t(width);
    for (int x = 0; x < width; ++x) {
      out.push_back(uint8_t(in[x]));        // blue
      out.push_back(uint8_t(in[x] >> 8));   // green
      out.push_back(uint8_t(in[x] >> 16));  // red
    }
    for (uint32_t pad = uint32_t(width) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}
