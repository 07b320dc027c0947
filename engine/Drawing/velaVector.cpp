/*
 * Vector length, normalisation, angles and rotation for velaVector, with normalisation using a
 * bit-level estimate of the inverse square root refined by one Newton step rather than a division
 * by the length.
 */
#include "engine/Drawing/velaVector.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The float's bits are reinterpreted through memcpy, and the result's bits are turned back the
// same way.
float FastInverseSqrt(float x) {
  int32_t i;
  std::memcpy(&i, &x, sizeof i);
  // Unsigned subtraction: a negative argument must not overflow a signed int.
  const int32_t j = int32_t(0x5F3759DFu - uint32_t(i >> 1));
  float y;
  std::memcpy(&y, &j, sizeof y);
  return y * (1.5f - 0.4999f * x * y * y);
}

float velaVector::Length() const { return std::sqrt(Dot(*this)); }

// A zero vector stays zero, since the large finite scale multiplies zeros.
velaVector* velaVector::Normalize() {
  const float scale = FastInverseSqrt(Dot(*this));
  x *= scale;
  y *= scale;
  return this;
}

float velaVector::Angle() const { return std::atan2(y, x); }

float velaVector::Angle(const velaVector& other) const {
  // The cross product is the sine term and the dot product the cosine term; from (1, 0) to (0, 1)
  // they are 1 and 0, giving pi / 2.
  return std::atan2(x * other.y - y * other.x, x * other.x + y * other.y);
}

velaVector* velaVector::Rotate(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  // Both results are computed before either is stored, because ry still needs the old x.
  const float rx = x * c - y * s;
  const float ry = x * s + y * c;
  x = rx;
  y = ry;
  return this;
}
