// Signed distances of the shapes the generators paint (negative inside), in pixels.
#pragma once

#include <algorithm>
#include <cmath>

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

inline float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// A segment from a to b thickened by r.
inline float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float dx = bx - ax, dy = by - ay;
  const float t = Clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
  return std::hypot(x - ax - t * dx, y - ay - t * dy) - r;
}

// A box of half sizes hw x hh around the centre, its corners rounded by r.
inline float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
