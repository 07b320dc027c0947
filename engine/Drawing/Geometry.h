// Small geometry helpers beside the affine matrix: single-precision sine and cosine, the engine's
// mouse position as a point, and the console's translucent rectangle.
#pragma once

#include "engine/Drawing/velaVector.h"

float SinF(float angle);
float CosF(float angle);
// (0, 0) first, so the point is defined even if the engine leaves it alone.
void GetMousePosition(velaVector& point);
// One untextured quad, 0xAA00000F on every corner, colour-add blending with alpha blend.
void FillRectangle(float x, float y, float width, float height);
