// Vector, colour and rectangle value types.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Drawing/velaColorF.h"
#include "engine/Drawing/velaRect.h"
#include "engine/Drawing/velaVector.h"

namespace {

// Pi in float, for the angle and rotation checks.
constexpr float kPi = 3.14159265f;

TEST(velaVector, ArithmeticAngleAndRotation) {
  velaVector a(1, 2), b(3, -1);
  EXPECT_EQ(4.0f, (a + b).x);
  EXPECT_EQ(3.0f, (a - b).y);
  // 1 x 3 + 2 x -1 = 1.
  EXPECT_EQ(1.0f, a.Dot(b));
  EXPECT_FLOAT_EQ(5.0f, velaVector(3, 4).Length());
  // (2, 4), halved to (1, 2), plus (3, -1) is (4, 1).
  velaVector c = a * 2.0f;
  c *= 0.5f;
  c += b;
  EXPECT_EQ(4.0f, c.x);
  EXPECT_EQ(1.0f, c.y);

  // The angle between two vectors is signed: a turn towards +y is positive, towards -y negative.
  EXPECT_FLOAT_EQ(kPi / 2, velaVector(1, 0).Angle(velaVector(0, 1)));
  EXPECT_FLOAT_EQ(-kPi / 2, velaVector(1, 0).Angle(velaVector(0, -1)));
  // With no argument the angle is measured from the x-axis.
  EXPECT_FLOAT_EQ(kPi / 4, velaVector(2, 2).Angle());
  velaVector r(1, 0);
  r.Rotate(kPi / 2);
  EXPECT_NEAR(0.0f, r.x, 1e-6f);
  EXPECT_NEAR(1.0f, r.y, 1e-6f);
}

TEST(velaVector, NormaliseUsesTheFastInverseSquareRoot) {
  velaVector v(3, 4);
  v.Normalize();
  // One refinement step, not an exact square root: about 0.15 % short.
  EXPECT_FLOAT_EQ(0.59913528f, v.x);
  EXPECT_FLOAT_EQ(0.79884702f, v.y);
  // Bit-exact single-precision formula.
  EXPECT_EQ(0.199711755f, FastInverseSqrt(25.0f));
  EXPECT_EQ(0.99839735f, FastInverseSqrt(1.0f));
  FastInverseSqrt(-4.0f);  // meaningless, but defined
  velaVector zero;
  zero.Normalize();
  EXPECT_EQ(0.0f, zero.x);
  EXPECT_EQ(0.0f, zero.y);
}

TEST(velaColorF, PacksWithCarryInsteadOfSaturating) {
  EXPECT_EQ(0xFFFFFFFFu, velaColorF(1, 1, 1, 1).GetHWColor());
  // 0.5 x 255 = 127.5 becomes 127, 0x7F.
  EXPECT_EQ(0x7F000000u, velaColorF(0, 0, 0, 0.5f).GetHWColor()) << "127.5 truncates";
  // 1.5 x 255 = 382 = 0x17E: the low byte 0x7E is blue and the extra 1 lands in green's byte.
  EXPECT_EQ(0x0000017Eu, velaColorF(0, 0, 1.5f, 0).GetHWColor()) << "382 carries into green";
  EXPECT_EQ(0u, velaColorF(0, 0, INFINITY, 0).GetHWColor());
  velaColorF sum(0.25f, 0, 0, 0);
  sum += velaColorF(0.25f, 0.5f, 0, 1);
  // The sum is (0.5, 0.5, 0, 1), halved to r 0.25 and a 0.5.
  const velaColorF half = sum * 0.5f;
  EXPECT_FLOAT_EQ(0.25f, half.r);
  EXPECT_FLOAT_EQ(0.5f, half.a);
}

TEST(velaRect, BoundsContainmentAndOverlap) {
  velaRect box;
  EXPECT_EQ(0.0f, box.x1) << "a new rectangle has defined corners";
  // The first point replaces the zero corners rather than joining them: y1 ends at 7, not 0.
  box.IncludePoint(5, 7);
  box.IncludePoint(-1, 10);
  EXPECT_EQ(-1.0f, box.x1);
  EXPECT_EQ(7.0f, box.y1);
  EXPECT_EQ(5.0f, box.x2);
  EXPECT_EQ(10.0f, box.y2);

  const velaRect r(0, 0, 10, 10);
  // Contains is half-open: the low edges are inside, the high edges at 10 are not.
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_TRUE(r.Contains(9.99f, 5));
  EXPECT_FALSE(r.Contains(10, 5));
  EXPECT_FALSE(r.Contains(5, 10));

  EXPECT_TRUE(r.Overlaps(velaRect(9, 9, 20, 20)));
  // Rectangles that only share an edge do not overlap, in x or in y.
  EXPECT_FALSE(r.Overlaps(velaRect(10, 0, 20, 10))) << "touching edges";
  EXPECT_FALSE(r.Overlaps(velaRect(0, 10, 10, 20)));
  EXPECT_TRUE(r.Overlaps(velaRect(2, 2, 3, 3)));
}

}  // namespace
