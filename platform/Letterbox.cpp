/*
 * Fits the logical size inside the window at the same aspect, centred, and converts points either
 * way through that fit.
 */
#include "platform/Letterbox.h"

#include <cmath>
#include <cstdint>

namespace platform {

Letterbox FitLetterbox(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight) {
  Letterbox box;
  if (windowWidth <= 0 || windowHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return box;
  // Compare aspect ratios in integers so an exact fit has no bars.
  if (int64_t(windowWidth) * logicalHeight <= int64_t(windowHeight) * logicalWidth) {
    box.width = windowWidth;
    box.height = int(int64_t(windowWidth) * logicalHeight / logicalWidth);
  } else {
    box.height = windowHeight;
    box.width = int(int64_t(windowHeight) * logicalWidth / logicalHeight);
  }
  box.x = (windowWidth - box.width) / 2;
  box.y = (windowHeight - box.height) / 2;
  return box;
}

void WindowToLogical(const Letterbox& box, int logicalWidth, int logicalHeight, int wx, int wy, int* lx, int* ly) {
  // An empty box passes points through unchanged. Flooring sends points left of or above the box
  // to negative values rather than to 0.
  if (box.width <= 0 || box.height <= 0) {
    *lx = wx;
    *ly = wy;
    return;
  }
  *lx = int(std::floor(double(wx - box.x) * logicalWidth / box.width));
  *ly = int(std::floor(double(wy - box.y) * logicalHeight / box.height));
}

// The +0.5 maps the centre of a logical pixel to the middle of its span in the window.
void LogicalToWindow(const Letterbox& box, int logicalWidth, int logicalHeight, int lx, int ly, int* wx, int* wy) {
  if (logicalWidth <= 0 || logicalHeight <= 0) {
    *wx = lx;
    *wy = ly;
    return;
  }
  *wx = box.x + int((lx + 0.5) * box.width / logicalWidth);
  *wy = box.y + int((ly + 0.5) * box.height / logicalHeight);
}

}  // namespace platform
