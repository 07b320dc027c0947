/*
 * Saves the back buffer as a BMP file once per requested path and logs a line when reading or
 * writing fails.
 */
#include "engine/velaScreenshot.h"

#include <cstdio>
#include <vector>

#include "engine/velaBmpFile.h"

void velaScreenshot::CaptureIfRequested(platform::GraphicsDevice& device) {
  if (path_.empty()) return;
  const std::string path = path_;
  // Cleared before trying, so a failed capture is not attempted again on the next call.
  path_.clear();
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  bool saved = false;
  if (device.ReadBackBuffer(&pixels, &width, &height)) {
    const std::vector<uint8_t> file = velaEncodeBmp(pixels, width, height);
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
      saved = std::fwrite(file.data(), 1, file.size(), out) == file.size();
      saved = std::fclose(out) == 0 && saved;
    }
  }
  if (!saved) log_.WriteLine("Can't save screenshot " + path);
}
