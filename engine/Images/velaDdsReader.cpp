/*
 * Parses a DDS buffer into a velaImage. velaReadDds checks the signature, the two header sizes,
 * that the file is not a cube map or volume, and the pixel size. PixelFormatOf then picks a DXT
 * block format or turns 32-bit channel masks into byte shifts. Each mip level is copied into its
 * own velaImageLevel, and uncompressed levels are rewritten into 0xAARRGGBB.
 */
#include "engine/Images/velaDdsReader.h"

#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 128;  // signature and header
constexpr uint32_t kMipMapCountFlag = 0x20000;
constexpr uint32_t kFourCcFlag = 0x4;
constexpr uint32_t kRgbFlag = 0x40;
constexpr uint32_t kAlphaPixelsFlag = 0x1;
constexpr uint32_t kCubeMapOrVolume = 0x200 | 0x200000;

uint32_t Read32(const uint8_t* data, size_t offset) {
  uint32_t value;
  std::memcpy(&value, data + offset, 4);
  return value;  // little-endian host
}

constexpr uint32_t FourCc(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// The bit position of a mask that covers exactly one byte, or -1.
int ByteShift(uint32_t mask) {
  for (int shift = 0; shift < 32; shift += 8)
    if (mask == 0xFFu << shift) return shift;
  return -1;
}

bool PixelFormatOf(const uint8_t* data, velaImage* image, int shifts[4]) {
  const uint32_t flags = Read32(data, 80);
  if (flags & kFourCcFlag) {
    switch (Read32(data, 84)) {
      case FourCc('D', 'X', 'T', '1'): image->format = platform::PixelFormat::DXT1; return true;
      case FourCc('D', 'X', 'T', '3'): image->format = platform::PixelFormat::DXT3; return true;
      case FourCc('D', 'X', 'T', '5'): image->format = platform::PixelFormat::DXT5; return true;
      default: return false;
    }
  }
  if (!(flags & kRgbFlag) || Read32(data, 88) != 32) return false;
  const bool alpha = (flags & kAlphaPixelsFlag) != 0;
  shifts[0] = ByteShift(Read32(data, 92));                 // red
  shifts[1] = ByteShift(Read32(data, 96));                 // green
  shifts[2] = ByteShift(Read32(data, 100));                // blue
  shifts[3] = alpha ? ByteShift(Read32(data, 104)) : -1;   // alpha
  if (shifts[0] < 0 || shifts[1] < 0 || shifts[2] < 0 || (alpha && shifts[3] < 0)) return false;
  // Each shift sets one bit. Two channels on the same byte share a bit, so the count falls short
  // and the format is refused.
  const uint32_t used = 1u << shifts[0] | 1u << shifts[1] | 1u << shifts[2] | (alpha ? 1u << shifts[3] : 0u);
  if (__builtin_popcount(used) != (alpha ? 4 : 3)) return false;
  image->format = alpha ? platform::PixelFormat::A8R8G8B8 : platform::PixelFormat::X8R8G8B8;
  return true;
}

}  // namespace

bool velaIsDds(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "DDS ", 4) == 0; }

bool velaReadDds(const uint8_t* data, size_t size, int maxDimension, velaImage* image) {
  // At least 128 bytes puts every fixed offset read below, the last at 112, inside the buffer.
  if (size < kHeaderBytes || !velaIsDds(data, size) || Read32(data, 4) != 124 || Read32(data, 76) != 32) return false;
  if (Read32(data, 112) & kCubeMapOrVolume) return false;
  const uint32_t height = Read32(data, 12);
  const uint32_t width = Read32(data, 16);
  if (!velaImageSizeFits(width, height, maxDimension)) return false;

  velaImage result;
  result.width = int(width);
  result.height = int(height);
  int shifts[4] = {-1, -1, -1, -1};
  if (!PixelFormatOf(data, &result, shifts)) return false;

  uint32_t fullChain = 1;
  // Counts the levels of a full chain from the longer side down to 1: 256 x 64 gives 256, 128,
  // ..., 1, which is nine levels.
  for (uint32_t side = width > height ? width : height; side > 1; side /= 2) ++fullChain;
  uint32_t levels = 1;
  if (Read32(data, 8) & kMipMapCountFlag) {
    levels = Read32(data, 28);
    if (levels == 0) levels = 1;
    if (levels > fullChain) return false;
  }

  size_t offset = kHeaderBytes;
  for (uint32_t level = 0; level < levels; ++level) {
    // Each level halves the sides but never goes below 1: level 3 of a 20 x 6 image is 2 x 1.
    const int w = result.width >> level ? result.width >> level : 1;
    const int h = result.height >> level ? result.height >> level : 1;
    const size_t bytes = platform::LevelBytes(result.format, w, h);
    // offset grows only by byte counts that passed this test, so it never exceeds size and size -
    // offset cannot wrap.
    if (bytes > size - offset) return false;
    velaImageLevel words = velaImageLevel::Allocate(bytes / 4);
    if (words.size() != bytes / 4) return false;
    std::memcpy(words.data(), data + offset, bytes);
    offset += bytes;
    if (!platform::IsCompressed(result.format)) {
      for (uint32_t& pixel : words) {
        // With no alpha mask every pixel gets alpha 0xFF. For example, shifts 0, 8 and 16 (red in
        // the low byte) turn 0x00332211 into 0xFF112233.
        const uint32_t alpha = shifts[3] < 0 ? 0xFFu : (pixel >> shifts[3]) & 0xFF;
        pixel = alpha << 24 | ((pixel >> shifts[0]) & 0xFF) << 16 | ((pixel >> shifts[1]) & 0xFF) << 8 |
                ((pixel >> shifts[2]) & 0xFF);
      }
    }
    result.levels.push_back(std::move(words));
  }
  *image = std::move(result);
  return true;
}
