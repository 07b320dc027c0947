#include "engine/Drawing/velaColorF.h"

#include <cmath>

namespace {

// Truncates toward zero and wraps like a 32-bit integer would, so a product above 255 carries
// into the next byte of the packed sum; values no integer can hold count as 0.
uint32_t Channel(float value) {
  const float scaled = value * 255.0f;
  if (!(std::fabs(scaled) < 2147483648.0f)) return 0;
  return uint32_t(int32_t(scaled));
}

}  // namespace

uint32_t velaColorF::GetHWColor() const {
  return (Channel(a) << 24) + (Channel(r) << 16) + (Channel(g) << 8) + Channel(b);
}
