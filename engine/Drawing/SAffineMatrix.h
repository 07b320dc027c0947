// A 2x3 affine matrix and its in-place composition. A point (x, y) is a row vector: it maps to
// (x*a + y*c + tx, x*b + y*d + ty). Every operation replaces M by M x N, so what M already does
// happens first and N after it.
#pragma once

#include "engine/Interface/velaTypes.h"

struct SAffineMatrix {
  float a = 1.0f, b = 0.0f;
  float c = 0.0f, d = 1.0f;
  float tx = 0.0f, ty = 0.0f;
};

void Identity(SAffineMatrix& m);
void MultiplyAffine(SAffineMatrix& m, const SAffineMatrix& n);
// Turns from +x towards +y: clockwise on the y-down screen.
void RotateAffine(SAffineMatrix& m, float angle);
void ScaleAffine(SAffineMatrix& m, float sx, float sy);
void TranslateAffine(SAffineMatrix& m, float tx, float ty);
// Maps x and y of the four vertices; colours, depth and texture coordinates stay.
void TransformQuad(const SAffineMatrix& m, velaTexturedQuad& quad);
