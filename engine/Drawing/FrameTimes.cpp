#include "engine/Drawing/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace {

// The most frame times taken off one by one.
constexpr double kCountedSteps = 1024.0;

}  // namespace

double SpendFrameTimes(float& clock, float frameTime, double most) {
  if (std::isinf(clock)) {
    clock = 0.0f;
    return 0.0;
  }
  const double time = clock, step = frameTime;
  double whole = std::floor(time / step);
  if (!(whole > kCountedSteps)) {
    double taken = 0.0;
    for (; taken < most && clock >= frameTime; taken += 1.0) clock -= frameTime;
    return taken;
  }
  double left = time - whole * step;
  // The quotient may have rounded across a whole number.
  if (left < 0.0) {
    whole -= 1.0;
    left += step;
  } else if (left >= step) {
    whole += 1.0;
    left -= step;
  }
  if (whole > most) {
    clock = float(std::max(time - most * step, 0.0));
    return most;
  }
  // Beyond the clock's precision the leftover still stays below one frame time.
  clock = std::clamp(float(left), 0.0f, std::nextafter(frameTime, 0.0f));
  return whole;
}
