/*
 * Thin wrappers over std::sin and std::cos and over the engine's mouse and quad calls.
 */
#include "engine/Drawing/Geometry.h"

#include <cmath>

#include "engine/Interface/velaEngineRef.h"

float SinF(float angle) { return std::sin(angle); }
float CosF(float angle) { return std::cos(angle); }

void GetMousePosition(velaVector& point) {
  point = velaVector(0.0f, 0.0f);
  velaEngineRef()->Input_ReadMouse(&point.x, &point.y);
}

void FillRectangle(float x, float y, float width, float height) {
  constexpr uint32_t kColor = 0xAA00000F;
  velaTexturedQuad quad;
  quad.blend = BLEND_COLORADD | BLEND_ALPHABLEND;
  // Corners run top-left, top-right, bottom-right, bottom-left on a y-down screen: x=10, y=20,
  // width=5, height=2 gives (10,20), (15,20), (15,22), (10,22).
  const float xs[4] = {x, x + width, x + width, x};
  const float ys[4] = {y, y, y + height, y + height};
  for (int i = 0; i < 4; ++i) {
    quad.v[i].x = xs[i];
    quad.v[i].y = ys[i];
    quad.v[i].col = kColor;
  }
  velaEngineRef()->Gfx_DrawQuad(&quad);
}
