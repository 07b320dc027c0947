#include "engine/Interface/velaFrameSmoother.h"

int velaFrameSmoother::Next(int workMs, int frameLength) {
  const float d = float(workMs);
  float s = smoothed_;
  float rate = 0.05f;
  if (d > 1.1f * s && s > 15.0f)
    rate = 0.4f;
  else if (0.75f * s < d && d < s)
    rate = 0.001f;
  s = s + rate * (d - s);
  smoothed_ = s;

  int g = 0;
  if (s != 0.0f) {
    g = int(s);
    // Stretch g to a length that divides a second evenly; past a second there is nothing to fit.
    if (g != 0 && g < 1000) g = int(g / (1.0 - (1000 % g) / 1000.0));
  }
  return g > frameLength ? g - frameLength : 0;
}
