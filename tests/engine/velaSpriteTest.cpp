// Sprite state that needs no drawing: hot-spot flips, corner colours and transformed bounds.
// Drawn corners and texture coordinates are checked with the recording device in
// velaDrawingTest.cpp.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Drawing/velaSprite.h"

namespace {

// The hot spot mirrors only when SetFlip turns on its hot-spot flag for a flip that was already
// set. other sets the horizontal flip first and then the flag, so hotX becomes 64 - 10 = 54, and
// vertical likewise gives 32 - 5 = 27. Setting both in one call, even twice, leaves 10.
TEST(velaSprite, HotSpotFollowsOnlyAFlipAlreadyInPlace) {
  auto hotX = [](const velaSprite& sprite) {
    float x, y;
    sprite.GetHotSpot(&x, &y);
    return x;
  };
  velaSprite sprite(0, 0, 0, 64, 32);
  sprite.SetHotSpot(10, 0);
  sprite.SetFlip(true, false, true);
  EXPECT_EQ(10.0f, hotX(sprite)) << "one call mirrors the texture, not the hot spot";
  sprite.SetFlip(true, false, true);
  EXPECT_EQ(10.0f, hotX(sprite));

  velaSprite other(0, 0, 0, 64, 32);
  other.SetHotSpot(10, 0);
  other.SetFlip(true, false, false);
  other.SetFlip(true, false, true);
  EXPECT_EQ(54.0f, hotX(other));
  other.SetFlip(false, false, false);
  EXPECT_EQ(10.0f, hotX(other)) << "dropping the hot-spot flip undoes it";

  float y;
  velaSprite vertical(0, 0, 0, 64, 32);
  vertical.SetHotSpot(0, 5);
  vertical.SetFlip(false, true, false);
  vertical.SetFlip(false, true, true);
  vertical.GetHotSpot(&y, &y);
  EXPECT_EQ(27.0f, y);
}

// Corners start white. SetVertexColor without an index sets all four corners and with an index
// only that corner. An index outside 0 to 3 sets nothing, and GetColor answers 0 for it.
TEST(velaSprite, CornerColoursByIndex) {
  velaSprite sprite(0, 0, 0, 1, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0xFFFFFFFFu, sprite.GetColor(i));
  sprite.SetVertexColor(0x11223344);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0x11223344u, sprite.GetColor(i));
  sprite.SetVertexColor(0xAABBCCDD, 2);
  EXPECT_EQ(0xAABBCCDDu, sprite.GetColor(2));
  EXPECT_EQ(0x11223344u, sprite.GetColor(1));
  for (int bad : {-2, 4, 1000}) {
    sprite.SetVertexColor(0, bad);
    EXPECT_EQ(0u, sprite.GetColor(bad)) << bad;
  }
  for (int i = 0; i < 4; ++i) EXPECT_NE(0u, sprite.GetColor(i)) << "bad indices changed nothing";
}

// A 40 by 20 sprite with hot spot (10, 5) is placed at (100, 50) with scales 2 and 3. x runs from
// 100 - 10*2 = 80 to 100 + 30*2 = 160, and y from 50 - 5*3 = 35 to 50 + 15*3 = 95. A vertical
// scale of 0 collapses y to 50 rather than falling back to the horizontal scale. A quarter turn
// maps each corner's x to -y and y to x, so corners (-10, -5) and (30, 15) give x -15..5 and y
// -10..30.
TEST(velaSprite, TransformedBoundsTakeTheVerticalScaleAsGiven) {
  velaSprite sprite(0, 0, 0, 40, 20);
  sprite.SetHotSpot(10, 5);
  const velaRect plain = sprite.GetTransformedBounds(100, 50, 0, 2, 3);
  EXPECT_EQ(80.0f, plain.x1);
  EXPECT_EQ(35.0f, plain.y1);
  EXPECT_EQ(160.0f, plain.x2);
  EXPECT_EQ(95.0f, plain.y2);

  const velaRect flat = sprite.GetTransformedBounds(100, 50, 0, 2, 0);
  EXPECT_EQ(50.0f, flat.y1);
  EXPECT_EQ(50.0f, flat.y2);

  const velaRect turned = sprite.GetTransformedBounds(0, 0, 3.14159265f / 2, 1, 1);
  EXPECT_NEAR(-15.0f, turned.x1, 1e-4f);
  EXPECT_NEAR(5.0f, turned.x2, 1e-4f);
  EXPECT_NEAR(-10.0f, turned.y1, 1e-4f);
  EXPECT_NEAR(30.0f, turned.y2, 1e-4f);
}

// SetSourceRect replaces both the texture rect and the size the constructor gave. A copy has its
// own corner colours, so colouring it leaves the original white.
TEST(velaSprite, SourceRectAndCopies) {
  velaSprite sprite(0, 1, 2, 3, 4);
  float x, y, w, h;
  sprite.SetSourceRect(5, 6, 7, 8);
  sprite.GetTextureRect(&x, &y, &w, &h);
  EXPECT_EQ(5.0f, x);
  EXPECT_EQ(6.0f, y);
  EXPECT_EQ(7.0f, sprite.GetWidth());
  EXPECT_EQ(8.0f, sprite.GetHeight());

  velaSprite copy(sprite);
  copy.SetVertexColor(0x12345678);
  EXPECT_EQ(0xFFFFFFFFu, sprite.GetColor(0));
  EXPECT_EQ(7.0f, copy.GetWidth());
}

}  // namespace
