// The logical back buffer keeps its aspect inside any window: it is scaled to fit and centred,
// with bars on the remaining sides. Window pixels map to logical pixels through the same fit.
#pragma once

namespace platform {

struct Letterbox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

Letterbox FitLetterbox(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);
void WindowToLogical(const Letterbox& box, int logicalWidth, int logicalHeight, int wx, int wy, int* lx, int* ly);
void LogicalToWindow(const Letterbox& box, int logicalWidth, int logicalHeight, int lx, int ly, int* wx, int* wy);

}  // namespace platform
