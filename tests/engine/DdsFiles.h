// Builds small DDS files for tests: compressed or 32-bit, with as many mip levels as asked.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/PixelFormat.h"

namespace testdds {

inline void Put32(std::vector<uint8_t>& file, size_t offset, uint32_t value) {
  std::memcpy(file.data() + offset, &value, 4);
}

// The signature and the 124-byte header; the caller appends the levels.
inline std::vector<uint8_t> Header(int width, int height, int levels, uint32_t formatFlags, const char* fourCc,
                                   const uint32_t masks[4]) {
  std::vector<uint8_t> file(128, 0);
  std::memcpy(file.data(), "DDS ", 4);
  Put32(file, 4, 124);
  Put32(file, 8, 0x1007 | (levels > 1 ? 0x20000u : 0u));  // caps, height, width, pixel format, mip count
  Put32(file, 12, uint32_t(height));
  Put32(file, 16, uint32_t(width));
  Put32(file, 28, uint32_t(levels));
  Put32(file, 76, 32);
  Put32(file, 80, formatFlags);
  if (fourCc) std::memcpy(file.data() + 84, fourCc, 4);
  if (masks) {
    Put32(file, 88, 32);
    for (int i = 0; i < 4; ++i) Put32(file, 92 + size_t(i) * 4, masks[i]);
  }
  Put32(file, 108, 0x1000);
  return file;
}

inline int Side(int side, int level) { return side >> level ? side >> level : 1; }

inline std::vector<uint8_t> Dxt(platform::PixelFormat format, int width, int height, int levels) {
  const char* name = format == platform::PixelFormat::DXT1 ? "DXT1" : format == platform::PixelFormat::DXT3 ? "DXT3"
                                                                                                            : "DXT5";
  std::vector<uint8_t> file = Header(width, height, levels, 0x4, name, nullptr);
  for (int level = 0; level < levels; ++level) {
    const size_t bytes = platform::LevelBytes(format, Side(width, level), Side(height, level));
    for (size_t i = 0; i < bytes; ++i) file.push_back(uint8_t(i * 7 + size_t(level)));
  }
  return file;
}

// Pixel i holds the bytes 1 + 4i, 2 + 4i, 3 + 4i, 4 + 4i (blue, green, red, alpha or unused).
inline std::vector<uint8_t> Rgb32(int width, int height, bool alpha, int levels = 1) {
  const uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, alpha ? 0xFF000000u : 0u};
  std::vector<uint8_t> file = Header(width, height, levels, alpha ? 0x41u : 0x40u, nullptr, masks);
  for (int level = 0; level < levels; ++level)
    for (int i = 0; i < Side(width, level) * Side(height, level) * 4; ++i) file.push_back(uint8_t(i + 1));
  return file;
}

}  // namespace testdds
