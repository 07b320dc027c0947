// The helpers that reach the engine: the mouse position as a point and the console's rectangle.
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/Drawing/Geometry.h"

namespace {

using platform::WindowMessageType;

class GeometryTest : public DrawingFixture {};

TEST_F(GeometryTest, MousePositionComesFromTheEngine) {
  // The move is queued before the loop starts. The frame function returns true, which stops the
  // loop after one frame, and by then the engine has taken the message.
  window->PostMouse(WindowMessageType::MouseMove, 0, 120, 80);
  OnFrame([] { return true; });
  ASSERT_TRUE(vela->System_Start());
  velaVector point(-1.0f, -1.0f);
  GetMousePosition(point);
  EXPECT_EQ(120.0f, point.x);
  EXPECT_EQ(80.0f, point.y);
}

TEST_F(GeometryTest, FillRectangleDrawsOneTranslucentQuad) {
  // The rectangle 10,20 with size 30 by 40 gives corners (10,20) to (40,60), listed clockwise from
  // the top left as the arrays below expect.
  const std::vector<velaQuadVertex> drawn = Drawn([] { FillRectangle(10, 20, 30, 40); });
  ASSERT_EQ(4u, drawn.size());
  const float xs[4] = {10, 40, 40, 10};
  const float ys[4] = {20, 20, 60, 60};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(xs[i], drawn[i].x);
    EXPECT_EQ(ys[i], drawn[i].y);
    EXPECT_EQ(0xAA00000Fu, drawn[i].col);
  }
  EXPECT_EQ(0u, LastDraw().texture[0]);
  EXPECT_EQ(platform::ColorOp::Add, LastDraw().colorOp);
}

}  // namespace
