// Sprites, animations and warp meshes as the recording graphics device receives them: corner
// positions, texture coordinates, colours and the second layer's transform.
#include <cmath>
#include <vector>

#include "DrawingFixture.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Drawing/velaSprite.h"
#include "engine/Drawing/velaWarpMesh.h"

namespace {

// Quarter turns map a corner's offset (x, y) from the hot spot to (-y, x).
constexpr float kHalfPi = 1.57079632679f;

using velaDrawingTest = DrawingFixture;

struct Point {
  float x, y;
};

// Corners allow 1e-4 because turned corners carry sine and cosine rounding; texture coordinates
// are matched to float precision.
void ExpectCorners(const std::vector<velaQuadVertex>& v, const Point (&expected)[4], const char* what) {
  ASSERT_EQ(4u, v.size()) << what;
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(expected[i].x, v[i].x, 1e-4f) << what << ", corner " << i;
    EXPECT_NEAR(expected[i].y, v[i].y, 1e-4f) << what << ", corner " << i;
  }
}

void ExpectTexCoords(const std::vector<velaQuadVertex>& v, const Point (&expected)[4], const char* what) {
  ASSERT_EQ(4u, v.size()) << what;
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(expected[i].x, v[i].tx) << what << ", corner " << i;
    EXPECT_FLOAT_EQ(expected[i].y, v[i].ty) << what << ", corner " << i;
  }
}

TEST_F(velaDrawingTest, SpriteDrawPutsTheHotSpotOnThePoint) {
  const velaTexture texture = vela->Texture_New(128, 64);
  velaSprite sprite(texture, 16, 8, 32, 16);
  sprite.SetHotSpot(4, 2);
  // Hot spot (4, 2) at (100, 50) puts the 32 x 16 quad at 96..128 by 48..64; source 16, 8 on 128 x
  // 64 gives 16 / 128 = 8 / 64 = 0.125, and 48 / 128 = 24 / 64 = 0.375 at the far corner.
  const std::vector<velaQuadVertex> v = Drawn([&] { sprite.Draw(100, 50); });
  ExpectCorners(v, {{96, 48}, {128, 48}, {128, 64}, {96, 64}}, "Draw");
  ExpectTexCoords(v, {{0.125f, 0.125f}, {0.375f, 0.125f}, {0.375f, 0.375f}, {0.125f, 0.375f}}, "source rectangle");
  for (const velaQuadVertex& corner : v) {
    // Defaults expected on every corner: depth 0.5 and opaque white.
    EXPECT_EQ(0.5f, corner.z);
    EXPECT_EQ(0xFFFFFFFFu, corner.col);
  }
  EXPECT_EQ(graphics->current.texture[0], LastDraw().texture[0]);
  EXPECT_FALSE(LastDraw().depthWrite) << "blend mode 2 writes no depth";
}

TEST_F(velaDrawingTest, SpriteDrawTransformedAndStretched) {
  velaSprite sprite(vela->Texture_New(128, 64), 16, 8, 32, 16);
  sprite.SetHotSpot(4, 2);
  // Worked: scale 2 makes the quad 64 x 32 and the hot spot (8, 4), so corner 0 lands at (92, 46);
  // a quarter turn sends corner 0's offset (-4, -2) to (2, -4), so (102, 46).
  struct Case {
    float rotation, hscale, vscale;
    Point corners[4];
  } cases[] = {
      {0, 2, 0, {{92, 46}, {156, 46}, {156, 78}, {92, 78}}},  // vertical scale 0 takes the horizontal
      {0, 2, 3, {{92, 44}, {156, 44}, {156, 92}, {92, 92}}},
      {0, -1, 1, {{104, 48}, {72, 48}, {72, 64}, {104, 64}}},  // mirrored about the hot spot
      {kHalfPi, 1, 1, {{102, 46}, {102, 78}, {86, 78}, {86, 46}}},
  };
  for (const Case& c : cases)
    ExpectCorners(Drawn([&] { sprite.DrawTransformed(100, 50, c.rotation, c.hscale, c.vscale); }), c.corners,
                  "DrawTransformed");

  // DrawStretched places the quad by its edges, with no hot spot, and keeps the source
  // coordinates.
  const std::vector<velaQuadVertex> v = Drawn([&] { sprite.DrawStretched(10, 20, 300, 25); });
  ExpectCorners(v, {{10, 20}, {300, 20}, {300, 25}, {10, 25}}, "DrawStretched");
  ExpectTexCoords(v, {{0.125f, 0.125f}, {0.375f, 0.125f}, {0.375f, 0.375f}, {0.125f, 0.375f}}, "stretched");

  // Corners go in the order every draw here uses: top-left, top-right, bottom-right, bottom-left.
  ExpectCorners(Drawn([&] { sprite.DrawCorners(1, 2, 3, 4, 5, 6, 7, 8); }), {{1, 2}, {3, 4}, {5, 6}, {7, 8}},
                "DrawCorners");
}

TEST_F(velaDrawingTest, SpriteTextureCoordinatesFlipsAndCornerColours) {
  // With texture 0 the rectangle is read as is: 0.25 + 0.5 = 0.75 across, 0.5 + 0.25 = 0.75 down.
  velaSprite plain(0, 0.25f, 0.5f, 0.5f, 0.25f);
  ExpectTexCoords(Drawn([&] { plain.Draw(0, 0); }), {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.75f}, {0.25f, 0.75f}},
                  "no texture: the rectangle is in texture coordinates");

  velaSprite sprite(vela->Texture_New(128, 64), 0, 0, 64, 32);
  sprite.SetFlip(true, false);
  ExpectTexCoords(Drawn([&] { sprite.Draw(0, 0); }), {{0.5f, 0}, {0, 0}, {0, 0.5f}, {0.5f, 0.5f}}, "x flip");
  sprite.SetSourceRect(64, 32, 64, 32);
  ExpectTexCoords(Drawn([&] { sprite.Draw(0, 0); }), {{1, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {1, 1}},
                  "a new source rectangle stays flipped");
  sprite.SetFlip(true, true);
  ExpectTexCoords(Drawn([&] { sprite.Draw(0, 0); }), {{1, 1}, {0.5f, 1}, {0.5f, 0.5f}, {1, 0.5f}}, "both flips");

  // The second argument picks one corner: colour only on corner 2, depth only on corner 1, the
  // rest keep their defaults.
  sprite.SetVertexColor(0x80FF0000, 2);
  sprite.SetZ(0.25f, 1);
  const std::vector<velaQuadVertex> v = Drawn([&] { sprite.Draw(0, 0); });
  ASSERT_EQ(4u, v.size());
  EXPECT_EQ(0xFFFFFFFFu, v[1].col);
  EXPECT_EQ(0x80FF0000u, v[2].col);
  EXPECT_EQ(0.25f, v[1].z);
  EXPECT_EQ(0.5f, v[2].z);

  // The source rectangle stays in pixels, so 64, 32, 64, 32 on 256 x 128 spans 0.25..0.5 both
  // ways, still flipped both ways.
  sprite.ChangeTexture(vela->Texture_New(256, 128));
  ExpectTexCoords(Drawn([&] { sprite.Draw(0, 0); }), {{0.5f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.25f}, {0.5f, 0.25f}},
                  "the same pixels of a texture twice the size");
}

TEST_F(velaDrawingTest, SpriteSecondLayerOffsets) {
  velaSprite sprite(vela->Texture_New(128, 64), 16, 8, 32, 16);
  sprite.SetSecondLayer(vela->Texture_New(64, 64), 8, 4, 2, 2);
  sprite.SetLayerPos(20, 10);
  float x, y;
  sprite.GetLayerPos(&x, &y);
  EXPECT_EQ(20.0f, x);

  // Offset = (position / scale - origin) / second texture size, given as the matrix's third row.
  Drawn([&] { sprite.Draw(0, 0); });
  // Here 20 / 2 - 8 = 2 and 10 / 2 - 4 = 1 pixels of the 64-pixel second texture, which enter
  // entries 8 and 9 as -2/64 and -1/64.
  EXPECT_FLOAT_EQ(-2.0f / 64, LastDraw().textureMatrix[8]);
  EXPECT_FLOAT_EQ(-1.0f / 64, LastDraw().textureMatrix[9]);
  // The quarter turn moves (-2, -1) / 64 to (1, -2) / 64, the same (x, y) to (-y, x) rule as the
  // corners.
  Drawn([&] { sprite.DrawTransformed(0, 0, kHalfPi, 1, 1); });
  EXPECT_NEAR(1.0f / 64, LastDraw().textureMatrix[8], 1e-6f) << "the offset turns with the sprite";
  EXPECT_NEAR(-2.0f / 64, LastDraw().textureMatrix[9], 1e-6f);
  Drawn([&] { sprite.DrawStretched(0, 0, 64, 32); });
  // Stretching the 32 x 16 source to 64 x 32 leaves the same offsets here: -1/32 is -2/64.
  EXPECT_FLOAT_EQ(-1.0f / 32, LastDraw().textureMatrix[8]);
  EXPECT_FLOAT_EQ(-1.0f / 64, LastDraw().textureMatrix[9]);

  // Degenerate geometry gives finite offsets, never inf or NaN.
  sprite.SetSecondLayer(vela->Texture_New(64, 64), 8, 4, 0, 0);
  Drawn([&] { sprite.Draw(0, 0); });
  for (float entry : LastDraw().textureMatrix) EXPECT_TRUE(std::isfinite(entry));
  Drawn([&] { sprite.DrawStretched(5, 5, 5, 5); });
  for (float entry : LastDraw().textureMatrix) EXPECT_TRUE(std::isfinite(entry));
  velaSprite stale(vela->Texture_New(128, 64), 0, 0, 8, 8);
  // 9999 is a handle never made by Texture_New.
  stale.SetSecondLayer(9999, 8, 4, 1, 1);
  stale.SetLayerPos(3, 3);
  Drawn([&] { stale.Draw(0, 0); });
  for (float entry : LastDraw().textureMatrix) EXPECT_TRUE(std::isfinite(entry));
}

TEST_F(velaDrawingTest, AnimationFramesRunToTheImageEdgeThenRowByRowFromZero) {
  const velaTexture texture = ImageTexture(256, 128);
  // Frames of 64 x 32 start at (64, 16); each next one sits a width to the right while it fits in
  // 256, then the row drops by 32 and restarts at x 0: frame 3 at (0, 48), frame 7 at (0, 80).
  velaAnimation animation(texture, 8, 10, 64, 16, 64, 32);
  const Point origins[8] = {{64, 16}, {128, 16}, {192, 16}, {0, 48}, {64, 48}, {128, 48}, {192, 48}, {0, 80}};
  for (int frame = 0; frame < 8; ++frame) {
    animation.SetFrame(frame);
    const std::vector<velaQuadVertex> v = Drawn([&] { animation.Draw(0, 0); });
    ASSERT_EQ(4u, v.size());
    EXPECT_FLOAT_EQ(origins[frame].x / 256, v[0].tx) << "frame " << frame;
    EXPECT_FLOAT_EQ(origins[frame].y / 128, v[0].ty) << "frame " << frame;
    EXPECT_FLOAT_EQ((origins[frame].x + 64) / 256, v[2].tx) << "frame " << frame;
    EXPECT_EQ(64.0f, v[2].x - v[0].x);
  }

  animation.SetFlip(true, false);
  animation.SetFrame(3);
  std::vector<velaQuadVertex> v = Drawn([&] { animation.Draw(0, 0); });
  EXPECT_FLOAT_EQ(64.0f / 256, v[0].tx) << "frames keep the flip";
  EXPECT_FLOAT_EQ(0.0f, v[1].tx);

  animation.SetFlip(false, false);
  animation.SetTextureRect(0, 0, 32, 32);
  v = Drawn([&] { animation.Draw(0, 0); });
  EXPECT_EQ(3, animation.GetFrame());
  // The first frame becomes 32 x 32 at 0, 0, so frame 3 starts at 3 x 32 = 96 on the top row.
  EXPECT_FLOAT_EQ(96.0f / 256, v[0].tx) << "the current frame is shown from the new first frame";
  EXPECT_FLOAT_EQ(0.0f, v[0].ty);
}

TEST_F(velaDrawingTest, AnimationFrameSizesThatCannotWrap) {
  const velaTexture texture = ImageTexture(256, 128);
  struct Case {
    float x, width;
  } cases[] = {{0, 0.5f}, {0, 0}, {0, -64}, {0, 1e30f}, {-1e30f, 64}, {300, 64}, {0, 512}};
  for (const Case& c : cases) {
    velaAnimation animation(texture, 6, 10, c.x, 0, c.width, 32);
    for (int frame = 0; frame < 6; ++frame) {
      animation.SetFrame(frame);
      EXPECT_EQ(frame, animation.GetFrame());
    }
    Drawn([&] { animation.Draw(0, 0); });
  }
}

TEST_F(velaDrawingTest, WarpMeshOfTwoByTwoIsOneQuadOverTheTextureRectangle) {
  velaWarpMesh mesh(2, 2);
  mesh.SetTexture(vela->Texture_New(128, 64));
  mesh.SetTextureRect(16, 8, 64, 32);
  // Two by two nodes make one cell: 64 x 32 from (10, 20), with 16..80 of 128 and 8..40 of 64
  // giving 0.125..0.625 both ways.
  std::vector<velaQuadVertex> v = Drawn([&] { mesh.Render(10, 20); });
  ExpectCorners(v, {{10, 20}, {74, 20}, {74, 52}, {10, 52}}, "2 x 2");
  ExpectTexCoords(v, {{0.125f, 0.125f}, {0.625f, 0.125f}, {0.625f, 0.625f}, {0.125f, 0.625f}}, "2 x 2");
  EXPECT_TRUE(LastDraw().depthWrite) << "blend mode 6 writes depth";

  // Node arguments are (column, row): (1, 1) is corner 2, moved from (74, 52) to (79, 58); (0, 1)
  // is corner 3 and (1, 0) corner 1.
  mesh.SetDisplacement(1, 1, 5, 6, WARP_NODE);
  mesh.SetColor(0, 1, 0x11223344);
  mesh.SetZ(1, 0, 0.75f);
  v = Drawn([&] { mesh.Render(10, 20); });
  ASSERT_EQ(4u, v.size());
  EXPECT_EQ(79.0f, v[2].x);
  EXPECT_EQ(58.0f, v[2].y);
  EXPECT_EQ(0x11223344u, v[3].col);
  EXPECT_EQ(0.75f, v[1].z);

  mesh.SetBlendMode(BLEND_DEFAULT);
  // Clear resets every node's colour and drops the displacement: corner 2 is back at 64 when drawn
  // at 0, 0.
  mesh.Clear(0xFF000000, 0.1f);
  v = Drawn([&] { mesh.Render(0, 0); });
  EXPECT_EQ(64.0f, v[2].x);
  EXPECT_EQ(0xFF000000u, v[0].col);
  EXPECT_FALSE(LastDraw().depthWrite);
}

TEST_F(velaDrawingTest, WarpMeshCellsAndMissingTexture) {
  velaWarpMesh mesh(3, 2);
  mesh.SetTextureRect(10, 20, 100, 50);
  // Three columns by two rows of nodes give two 50 x 50 cells over the 100 x 50 rectangle, four
  // vertices each.
  const std::vector<velaQuadVertex> v = Drawn([&] { mesh.Render(0, 0); });
  ASSERT_EQ(8u, v.size());
  ExpectCorners({v[4], v[5], v[6], v[7]}, {{50, 0}, {100, 0}, {100, 50}, {50, 50}}, "second cell");
  EXPECT_FLOAT_EQ(0.1f, v[0].tx) << "without a texture, coordinates run from x / w";
  // The second cell's right edge: (10 + 100) / 100 = 1.1; down, 20 / 50 = 0.4 and (20 + 50) / 50 =
  // 1.4.
  EXPECT_FLOAT_EQ(1.1f, v[5].tx);
  EXPECT_FLOAT_EQ(0.4f, v[0].ty);
  EXPECT_FLOAT_EQ(1.4f, v[6].ty);

  // Fewer than two nodes in either direction leave no cell, so nothing is drawn.
  for (const auto& size : {std::pair<int, int>{1, 4}, {4, 1}, {0, 0}, {-5, 3}}) {
    velaWarpMesh line(size.first, size.second);
    line.SetTextureRect(0, 0, 10, 10);
    EXPECT_TRUE(Drawn([&] { line.Render(0, 0); }).empty()) << size.first << " x " << size.second;
  }
}

}  // namespace
