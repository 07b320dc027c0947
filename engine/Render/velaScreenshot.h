// A screenshot waits for the next end of a scene drawn into the back buffer, so it shows a whole
// frame, and is then saved as a 24-bit BMP of the logical back buffer. A failed save is logged.
#pragma once

#include <string>

#include "engine/Interface/velaLog.h"
#include "platform/GraphicsDevice.h"

class velaScreenshot {
 public:
  explicit velaScreenshot(velaLog& log) : log_(log) {}

  // A later request before the frame ends replaces the earlier one.
  void Request(const std::string& path) { path_ = path; }
  void Cancel() { path_.clear(); }
  void CaptureIfRequested(platform::GraphicsDevice& device);

 private:
  velaLog& log_;
  std::string path_;
};
