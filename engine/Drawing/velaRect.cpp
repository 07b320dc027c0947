/*
 * Grows a box point by point and tests points and other rectangles against it.
 */
#include "engine/Drawing/velaRect.h"

#include <cmath>

void velaRect::IncludePoint(float x, float y) {
  // The first point after construction collapses the box onto that point.
  if (clean_) {
    x1 = x2 = x;
    y1 = y2 = y;
    clean_ = false;
    return;
  }
  if (x < x1) x1 = x;
  if (x > x2) x2 = x;
  if (y < y1) y1 = y;
  if (y > y2) y2 = y;
}

bool velaRect::Contains(float x, float y) const { return x1 <= x && x < x2 && y1 <= y && y < y2; }

bool velaRect::Overlaps(const velaRect& other) const {
  const float widths = other.x2 - other.x1 + x2 - x1;
  const float heights = other.y2 - other.y1 + y2 - y1;
  // Compares summed sizes with twice the distance between centres. [0,2] and [1,3] give 4 > 2 and
  // overlap; [0,1] and [1,2] give 2 > 2, which is false.
  return widths > std::fabs(other.x2 + other.x1 - x1 - x2) && heights > std::fabs(other.y2 + other.y1 - y1 - y2);
}
