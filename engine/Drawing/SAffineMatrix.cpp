/*
 * Composes 2x3 affine matrices by multiplying on the right in place, and applies a matrix to a
 * quad's corners.
 */
#include "engine/Drawing/SAffineMatrix.h"

#include "engine/Drawing/Geometry.h"

void Identity(SAffineMatrix& m) { m = SAffineMatrix(); }

void MultiplyAffine(SAffineMatrix& m, const SAffineMatrix& n) {
  // A separate r is needed because each product still reads m's old entries.
  SAffineMatrix r;
  r.a = m.a * n.a + m.b * n.c;
  r.b = m.a * n.b + m.b * n.d;
  r.c = m.c * n.a + m.d * n.c;
  r.d = m.c * n.b + m.d * n.d;
  // M's translation row is mapped by N's linear part, then N's own offset is added.
  r.tx = m.tx * n.a + m.ty * n.c + n.tx;
  r.ty = m.tx * n.b + m.ty * n.d + n.ty;
  m = r;
}

void RotateAffine(SAffineMatrix& m, float angle) {
  const float cosA = CosF(angle);
  const float sinA = SinF(angle);
  MultiplyAffine(m, SAffineMatrix{cosA, sinA, -sinA, cosA, 0.0f, 0.0f});
}

void ScaleAffine(SAffineMatrix& m, float sx, float sy) { MultiplyAffine(m, SAffineMatrix{sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}); }

void TranslateAffine(SAffineMatrix& m, float tx, float ty) {
  // A translation after ScaleAffine(m, 2, 2) is not scaled: tx = 0*2 + 10 = 10 for tx = 10.
  MultiplyAffine(m, SAffineMatrix{1.0f, 0.0f, 0.0f, 1.0f, tx, ty});
}

void TransformQuad(const SAffineMatrix& m, velaTexturedQuad& quad) {
  for (velaQuadVertex& v : quad.v) {
    const float x = v.x;
    const float y = v.y;
    v.x = x * m.a + y * m.c + m.tx;
    v.y = x * m.b + y * m.d + m.ty;
  }
}
