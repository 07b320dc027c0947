// Two-dimensional float vector.
#pragma once

float FastInverseSqrt(float x);

class velaVector {
 public:
  float x, y;

  velaVector() : x(0.0f), y(0.0f) {}
  velaVector(float x_, float y_) : x(x_), y(y_) {}

  velaVector operator-(const velaVector& v) const { return velaVector(x - v.x, y - v.y); }
  velaVector operator+(const velaVector& v) const { return velaVector(x + v.x, y + v.y); }
  velaVector& operator+=(const velaVector& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  velaVector operator*(float scalar) const { return velaVector(x * scalar, y * scalar); }
  velaVector& operator*=(float scalar) {
    x *= scalar;
    y *= scalar;
    return *this;
  }
  float Dot(const velaVector& v) const { return x * v.x + y * v.y; }

  float Length() const;
  // Approximate: one refinement step of the inverse square root.
  velaVector* Normalize();
  float Angle() const;
  // Signed angle from this vector to the other, in -pi .. pi.
  float Angle(const velaVector& other) const;
  velaVector* Rotate(float angle);
};
