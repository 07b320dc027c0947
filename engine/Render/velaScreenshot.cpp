/*
 * Takes the requested path and clears it before working, so each request gets one attempt even
 * when that attempt fails. The back buffer is read, encoded as a BMP and written whole; a failure
 * at any step logs one line.
 */
#include "engine/Render/velaScreenshot.h"

#include <vector>

#include "engine/Images/velaBmpFile.h"
#include "platform/WholeFile.h"

void velaScreenshot::CaptureIfRequested(platform::GraphicsDevice& device) {
  if (path_.empty()) return;
  const std::string path = path_;
  path_.clear();
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  bool saved = false;
  if (device.ReadBackBuffer(&pixels, &width, &height)) {
    const std::vector<uint8_t> file = velaEncodeBmp(pixels, width, height);
    std::string error;
    saved = platform::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()),
                                     &error);
  }
  if (!saved) log_.WriteLine("Can't save screenshot " + path);
}
