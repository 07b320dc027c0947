// Composition order of the affine helpers: each operation applies after what the matrix already
// does.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Drawing/SAffineMatrix.h"

namespace {

// Checks the order in which the affine helpers compose: each call applies after the transform the
// matrix already holds, MultiplyAffine appends its argument, and TransformQuad changes only vertex
// positions. Apply maps a point as x' = x*a + y*c + tx and y' = x*b + y*d + ty, and every expected
// value below is worked out that way. Comparisons allow 1e-5 because the float cosine of a quarter
// turn is not exactly zero.
struct Point {
  float x, y;
};

Point Apply(const SAffineMatrix& m, Point p) { return {p.x * m.a + p.y * m.c + m.tx, p.x * m.b + p.y * m.d + m.ty}; }

TEST(SAffineMatrixTest, ComposesInTheOrderOfTheCalls) {
  struct Case {
    const char* what;
    void (*build)(SAffineMatrix&);
    Point in, out;
  };
  // Worked: (1,1) moved by (10,20) is (11,21), then doubled is (22,42); doubled first it is (2,2),
  // then moved to (12,22). A quarter turn then a y scale of 4 takes (1,0) to (0,1), then to (0,4).
  const Case cases[] = {
      {"translate then scale", [](SAffineMatrix& m) { TranslateAffine(m, 10, 20); ScaleAffine(m, 2, 2); }, {1, 1}, {22, 42}},
      {"scale then translate", [](SAffineMatrix& m) { ScaleAffine(m, 2, 2); TranslateAffine(m, 10, 20); }, {1, 1}, {12, 22}},
      {"quarter turn takes +x to +y", [](SAffineMatrix& m) { RotateAffine(m, float(M_PI / 2)); }, {1, 0}, {0, 1}},
      {"scale, turn, move", [](SAffineMatrix& m) {
         // (1,0) is stretched to (3,0), turned to (0,3), then moved to (100,53).
         ScaleAffine(m, 3, 1); RotateAffine(m, float(M_PI / 2)); TranslateAffine(m, 100, 50);
       }, {1, 0}, {100, 53}},
      {"turn then non-uniform scale", [](SAffineMatrix& m) { RotateAffine(m, float(M_PI / 2)); ScaleAffine(m, 1, 4); }, {1, 0}, {0, 4}},
  };
  for (const Case& c : cases) {
    SAffineMatrix m;
    Identity(m);
    c.build(m);
    const Point p = Apply(m, c.in);
    EXPECT_NEAR(c.out.x, p.x, 1e-5f) << c.what;
    EXPECT_NEAR(c.out.y, p.y, 1e-5f) << c.what;
  }
}

TEST(SAffineMatrixTest, MultiplyAppliesTheOtherMatrixAfterThisOne) {
  SAffineMatrix parent;
  TranslateAffine(parent, 5, 7);
  SAffineMatrix child;
  ScaleAffine(child, 2, 3);
  // The child's scale comes first, then the parent's translate: (1,1) becomes (2,3), then (7,10).
  SAffineMatrix combined = child;
  MultiplyAffine(combined, parent);
  const Point p = Apply(combined, {1, 1});
  EXPECT_EQ(7.0f, p.x);
  EXPECT_EQ(10.0f, p.y);

  // Every field starts away from identity, so the check shows that Identity overwrites all of
  // them.
  SAffineMatrix reset{9, 8, 7, 6, 5, 4};
  Identity(reset);
  const Point same = Apply(reset, {3, -4});
  EXPECT_EQ(3.0f, same.x);
  EXPECT_EQ(-4.0f, same.y);
}

TEST(SAffineMatrixTest, TransformQuadMovesOnlyThePositions) {
  velaTexturedQuad quad;
  for (int i = 0; i < 4; ++i) quad.v[i] = {float(i), float(10 * i), 0.5f, 0xFF102030u + i, 0.25f * i, 0.5f, 0.1f, 0.2f};
  const velaTexturedQuad original = quad;

  TransformQuad(SAffineMatrix(), quad);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(original.v[i].x, quad.v[i].x);
    EXPECT_EQ(original.v[i].y, quad.v[i].y);
  }

  SAffineMatrix m;
  // Each vertex (i, 10i) is doubled to (2i, 20i), then moved to (2i+1, 20i-1).
  ScaleAffine(m, 2, 2);
  TranslateAffine(m, 1, -1);
  TransformQuad(m, quad);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(2.0f * i + 1, quad.v[i].x);
    EXPECT_EQ(20.0f * i - 1, quad.v[i].y);
    EXPECT_EQ(original.v[i].z, quad.v[i].z);
    EXPECT_EQ(original.v[i].col, quad.v[i].col);
    EXPECT_EQ(original.v[i].tx, quad.v[i].tx);
    EXPECT_EQ(original.v[i].ty2, quad.v[i].ty2);
  }
}

}  // namespace
