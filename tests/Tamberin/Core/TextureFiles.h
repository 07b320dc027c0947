// Image files for texture tests: PNG bytes (exact pixels, whatever the file's name says, since
// the engine decodes by content) written below a folder.
#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// Pixels as 0xAARRGGBB, row by row.
inline void WriteImage(const std::string& path, int width, int height, const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> rgba;
  for (uint32_t pixel : argb)
    rgba.insert(rgba.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), uint8_t(pixel >> 24)});
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  stbi_write_png_to_func(
      [](void* context, void* data, int size) { static_cast<std::ofstream*>(context)->write(static_cast<char*>(data), size); },
      &out, width, height, 4, rgba.data(), width * 4);
}

// One colour all over.
inline void WriteImage(const std::string& path, int width, int height, uint32_t argb = 0xFF808080) {
  WriteImage(path, width, height, std::vector<uint32_t>(size_t(width) * size_t(height), argb));
}

}  // namespace testsupport
