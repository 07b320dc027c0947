// Pixel formats of textures and back buffers, and the byte size of one level of each.
#pragma once

#include <cstddef>

namespace platform {

enum class PixelFormat { Unknown, R5G6B5, X1R5G5B5, A1R5G5B5, X8R8G8B8, A8R8G8B8, DXT1, DXT3, DXT5 };

inline bool IsCompressed(PixelFormat format) {
  return format == PixelFormat::DXT1 || format == PixelFormat::DXT3 || format == PixelFormat::DXT5;
}

// Bytes of a width x height level: 4x4 blocks of 8 (DXT1) or 16 bytes, or 4 bytes a pixel for the
// 32-bit formats the engine writes. Other formats (back-buffer formats only) give 0.
inline size_t LevelBytes(PixelFormat format, int width, int height) {
  const size_t blocks = size_t((width + 3) / 4) * size_t((height + 3) / 4);
  switch (format) {
    case PixelFormat::DXT1: return blocks * 8;
    case PixelFormat::DXT3:
    case PixelFormat::DXT5: return blocks * 16;
    case PixelFormat::X8R8G8B8:
    case PixelFormat::A8R8G8B8: return size_t(width) * size_t(height) * 4;
    default: return 0;
  }
}

}  // namespace platform
