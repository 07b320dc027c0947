// Builds the drawing records tests hand to the engine.
#pragma once

#include "engine/Interface/velaTypes.h"

namespace testquads {

// An axis-aligned quad over (x, y)..(x + w, y + h) showing the whole texture (or its first-layer
// coordinates u0..u1, v0..v1).
inline velaTexturedQuad Quad(float x, float y, float w, float h, uint32_t color, velaTexture texture = 0,
                             int blend = BLEND_DEFAULT, float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f,
                             float v1 = 1.0f) {
  velaTexturedQuad quad;
  const float xs[4] = {x, x + w, x + w, x};
  const float ys[4] = {y, y, y + h, y + h};
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    quad.v[i].x = xs[i];
    quad.v[i].y = ys[i];
    quad.v[i].z = 0.5f;
    quad.v[i].col = color;
    quad.v[i].tx = us[i];
    quad.v[i].ty = vs[i];
    quad.v[i].tx2 = us[i];
    quad.v[i].ty2 = vs[i];
  }
  quad.tex = texture;
  quad.blend = blend;
  return quad;
}

inline velaTexturedTriangle Triangle(uint32_t color, velaTexture texture = 0, int blend = BLEND_DEFAULT) {
  velaTexturedTriangle triangle{};
  const float points[3][2] = {{0, 0}, {10, 0}, {0, 10}};
  for (int i = 0; i < 3; ++i) {
    triangle.v[i].x = points[i][0];
    triangle.v[i].y = points[i][1];
    triangle.v[i].col = color;
  }
  triangle.tex = texture;
  triangle.blend = blend;
  return triangle;
}

}  // namespace testquads
