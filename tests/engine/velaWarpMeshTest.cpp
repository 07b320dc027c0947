// Warp mesh vertices: displacements by reference and the handling of indices outside the grid.
// Drawing is checked with the recording device in velaDrawingTest.cpp.
#include <gtest/gtest.h>

#include "engine/Drawing/velaWarpMesh.h"

namespace {

TEST(velaWarpMesh, DisplacementReadsBackWithTheReferenceThatSetIt) {
  velaWarpMesh mesh(3, 3);
  mesh.SetTextureRect(0, 0, 100, 50);  // cells of 50 x 25, centre (50, 25)
  for (int reference : {WARP_NODE, WARP_TOPLEFT, WARP_CENTER}) {
    mesh.SetDisplacement(2, 1, 3, -4, reference);
    float dx = 0, dy = 0;
    mesh.GetDisplacement(2, 1, &dx, &dy, reference);
    EXPECT_EQ(3.0f, dx) << reference;
    EXPECT_EQ(-4.0f, dy) << reference;
  }

  // The same vertex seen from each origin: its grid position is (100, 25).
  mesh.SetDisplacement(2, 1, 3, -4, WARP_NODE);
  float x = 0, y = 0;
  mesh.GetDisplacement(2, 1, &x, &y, WARP_TOPLEFT);
  EXPECT_EQ(103.0f, x);
  EXPECT_EQ(21.0f, y);
  mesh.GetDisplacement(2, 1, &x, &y, WARP_CENTER);
  EXPECT_EQ(53.0f, x);
  EXPECT_EQ(-4.0f, y);

  // An unknown reference sets from the top-left but reads nothing.
  mesh.SetDisplacement(0, 0, 7, 8, 9);
  x = y = -1;
  mesh.GetDisplacement(0, 0, &x, &y, 9);
  EXPECT_EQ(-1.0f, x);
  mesh.GetDisplacement(0, 0, &x, &y, WARP_TOPLEFT);
  EXPECT_EQ(7.0f, x);
  EXPECT_EQ(8.0f, y);

  mesh.Clear(0x80FFFFFF, 0.25f);
  mesh.GetDisplacement(2, 1, &x, &y, WARP_NODE);
  EXPECT_EQ(0.0f, x);
  EXPECT_EQ(0.0f, y);
  EXPECT_EQ(0x80FFFFFFu, mesh.GetColor(1, 2));
  EXPECT_EQ(0.25f, mesh.GetZ(1, 2));
}

TEST(velaWarpMesh, IndicesOutsideTheGridAreIgnored) {
  velaWarpMesh mesh(2, 3);
  mesh.SetTextureRect(0, 0, 10, 10);
  const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 3}, {-2147483647 - 1, 0}};
  for (const auto& at : outside) {
    mesh.SetColor(at[0], at[1], 0x12345678);
    mesh.SetZ(at[0], at[1], 0.9f);
    mesh.SetDisplacement(at[0], at[1], 1, 1, WARP_NODE);
    EXPECT_EQ(0u, mesh.GetColor(at[0], at[1]));
    EXPECT_EQ(0.0f, mesh.GetZ(at[0], at[1]));
    float dx = -1, dy = -1;
    mesh.GetDisplacement(at[0], at[1], &dx, &dy, WARP_NODE);
    EXPECT_EQ(-1.0f, dx);
  }
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) {
      EXPECT_EQ(0xFFFFFFFFu, mesh.GetColor(col, row));
      EXPECT_EQ(0.5f, mesh.GetZ(col, row));
    }
}

TEST(velaWarpMesh, GridSizesBelowOneCountAsOne) {
  velaWarpMesh mesh(0, -3);
  mesh.SetTextureRect(0, 0, 10, 10);
  mesh.SetColor(0, 0, 0x12345678);
  EXPECT_EQ(0x12345678u, mesh.GetColor(0, 0));
  EXPECT_EQ(0u, mesh.GetColor(1, 0));
  float dx = -1, dy = -1;
  mesh.GetDisplacement(0, 0, &dx, &dy, WARP_CENTER);
  EXPECT_EQ(0.0f, dx) << "a single vertex has no cells, not infinite ones";
  EXPECT_EQ(0.0f, dy);
}

}  // namespace
