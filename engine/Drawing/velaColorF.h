// Colour as four floats, for interpolating; packs to a 32-bit ARGB value.
#pragma once

#include <cstdint>

struct velaColorF {
  float r, g, b, a;

  velaColorF() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
  velaColorF(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

  velaColorF& operator+=(const velaColorF& c) {
    r += c.r;
    g += c.g;
    b += c.b;
    a += c.a;
    return *this;
  }
  velaColorF operator*(float scalar) const { return velaColorF(r * scalar, g * scalar, b * scalar, a * scalar); }

  // The parts are added, not or-ed: a component above 1 carries into the next byte.
  uint32_t GetHWColor() const;
};
