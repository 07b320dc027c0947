// A position handed to point callbacks.
#pragma once

namespace Tamberin {

struct Point {
  Point(float x, float y) : x(x), y(y) {}
  float x;
  float y;
};

}  // namespace Tamberin
