// Sprite entities and the drawing classes on the running engine: colour strings, what a sprite
// entity draws (orientation, size, opacity) and leaves behind in its sprite, texture rectangles,
// and the same through the scripts' "Sprite", "Rect" and "CAnimation".
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../Tamberin/Core/TextureFiles.h"
#include "SceneHarness.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "engine/Drawing/velaSprite.h"
#include "scene/AnimationFunctions.h"
#include "scene/CAnimation.h"
#include "scene/CSpriteExEntity.h"
#include "scene/ColorString.h"

namespace {

using Lines = std::vector<std::string>;
using OrrinFramework::CEntity;
using Tamberin::CSpriteExEntity;

// Colours are 32-bit words; Rgb masks off the top byte, so only the low three bytes of these
// constants are compared against drawn pixels.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

// Images are written into the harness's folder, which also holds the HTML log read by Log; each
// test draws through Frame and reads pixels back with Pixel.
class SpriteEntityTest : public testsupport::SceneHarness {
 protected:
  // 100 x 60: red left half, green right half.
  void WriteTwoColours(const std::string& name) {
    // Row by row, x below 50 is red, so the image splits at its vertical midline; this 100 x 60
    // size is what the later tests scale and turn.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) pixels.push_back(x < 50 ? kRed : kGreen);
    testsupport::WriteImage(folder / name, 100, 60, pixels);
  }
  // Reads the whole log file on each call, so a check sees every line written so far.
  std::string Log() {
    std::ifstream in(folder / "Log.html");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Drops the top byte of the pixel, so expectations compare colour only and never alpha.
  uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFF; }
};

TEST_F(SpriteEntityTest, ColourStrings) {
  // The cases include decimal text and a string with a leading space and trailing letters, which
  // is expected to parse as its leading digits.
  const struct {
    const char* text;
    uint32_t value;
  } cases[] = {{"0xFF00FF00", 0xFF00FF00}, {"0x00000000", 0},          {"0xFF", 0xFFF},
               {"255", 0x000000FF},        {"4278190080", 0xFF000000}, {" 12ab", 12}};
  for (const auto& c : cases) EXPECT_EQ(c.value, Tamberin::ParseColorString(c.text)) << c.text;
  // None of the cases above writes the warning; only the unparsable text below does, returning 0
  // and logging the text HTML-escaped.
  EXPECT_EQ(std::string::npos, Log().find("Not a colour"));
  EXPECT_EQ(0u, Tamberin::ParseColorString("red"));
  EXPECT_NE(std::string::npos, Log().find("Not a colour: &quot;red&quot;"));

  velaSprite sprite(0, 0, 0, 1, 1);
  // Each colour goes to a string and back, and must return unchanged when read from corner 3,
  // including values on both sides of the top bit and all ones.
  for (uint32_t color : {0u, 0x7FFFFFFFu, 0x80000001u, 0xFFFFFFFFu, 0x0A0B0C0Du}) {
    sprite.SetVertexColor(color);
    Tamberin::SetSpriteColor(sprite, Tamberin::GetSpriteColorStr(sprite));
    EXPECT_EQ(color, sprite.GetColor(3));
  }
  // Corner indices outside 0..3 read as 0 rather than failing.
  EXPECT_EQ(0u, sprite.GetColor(4));
  EXPECT_EQ(0u, sprite.GetColor(-1));
}

// At scale 2, the 100 x 60 image becomes 200 x 120, and a quarter turn stands it on end, so
// centred on 512, 384 it covers y 284..484 and x 452..572.
TEST_F(SpriteEntityTest, DrawsTheImageTurnedAndScaledWithItsParent) {
  WriteTwoColours("two.png");
  auto* parent = new CEntity();
  parent->SetXY(512, 384);
  parent->SetAngle(float(M_PI / 2));
  parent->SetScale(2);
  auto* sprite = new CSpriteExEntity();
  sprite->SetSprite("two.png");
  sprite->AttachTo(parent);
  Manager().Add(parent);
  Manager().Add(sprite);
  Frame();
  // The sprite's x axis turns with its parent's: a child at +x lands below the parent.
  EXPECT_EQ(kRed & 0xFFFFFF, Rgb(512, 300));
  EXPECT_EQ(kGreen & 0xFFFFFF, Rgb(512, 470));
  EXPECT_EQ(kRed & 0xFFFFFF, Rgb(456, 290));
  EXPECT_EQ(kGreen & 0xFFFFFF, Rgb(568, 478));
  // Each probe lies just outside one edge of that box, so any extra margin or offset would colour
  // it.
  for (auto [x, y] : {std::pair{512, 280}, {512, 488}, {448, 384}, {576, 384}})
    EXPECT_EQ(0u, Rgb(x, y)) << x << ", " << y;
}

// Both entity types get the same checks: drawing uses the opacity, but the colour stored in the
// sprite does not.
TEST_F(SpriteEntityTest, OpacityScalesTheDrawingAlphaAndTheSpriteKeepsItsColour) {
  testsupport::WriteImage(folder / "white.png", 16, 16, 0xFFFFFFFF);
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "Sprite" : "sprite entity");
    OrrinFramework::CSpriteEntity* entity = extended ? new CSpriteExEntity() : new OrrinFramework::CSpriteEntity();
    entity->SetSprite("white.png");
    entity->SetXY(100, 100);
    entity->SetOpacity(0.5f);
    Manager().Add(entity);
    Frame();
    // White drawn at opacity 0.5 over the empty frame: 255 × 0.5 = 127.5, which is drawn as 0x7F
    // in each channel.
    EXPECT_EQ(0x7F7F7Fu, Rgb(100, 100));
    // Opacity is applied only while drawing; every corner's vertex colour stays opaque white.
    for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(0xFFFFFFFFu, entity->GetSprite()->GetColor(corner));
    // The entity is destroyed so that the second pass draws alone at the same point.
    entity->Destroy();
  }
}

// Position, hot spot and texture rectangle can all be set with no sprite; the entity stays in the
// render list, yet draws nothing.
TEST_F(SpriteEntityTest, ASpriteEntityWithoutSpriteDrawsNothing) {
  auto* entity = Tamberin::CreateSpriteEntity();
  entity->SetXY(10, 10);
  entity->SetHotSpot(1, 1);
  entity->SetTextureRect(velaRect(0, 0, 5, 5));
  Frame();
  EXPECT_EQ(nullptr, entity->GetSprite());
  EXPECT_EQ(0u, Rgb(10, 10));
  EXPECT_TRUE(entity->IsInRenderList());
}

TEST_F(SpriteEntityTest, ScriptsSetColoursAndTextureRectangles) {
  WriteTwoColours("two.png");
  // The texture rectangle reads 0 0 0 0 before a sprite exists, the whole 100 x 60 image after
  // SetSprite, and then exactly what SetTextureRect gave; the decimal colour equals 0x80FF0000.
  RunLua(R"(
    s = CreateSpriteEntity()
    s:SetName("s")
    local r = s:GetTextureRect()
    record(r.x1, r.y1, r.x2, r.y2)
    s:SetSprite("two.png")
    r = s:GetTextureRect()
    record(r.x1, r.y1, r.x2, r.y2)
    s:SetTextureRect(Rect(10, 5, 20, 30))
    r = s:GetTextureRect()
    record(r.x1, r.y1, r.x2, r.y2)
    s:SetColor(2164195328)
  )");
  Frame();
  auto* sprite = dynamic_cast<CSpriteExEntity*>(Manager().FindByName("s"));
  ASSERT_NE(nullptr, sprite);
  EXPECT_EQ(0x80FF0000u, sprite->GetColor());
  // Resetting to 0 first makes the string form alone responsible for the value checked next.
  RunLua("s:SetColor(0) s:SetColor('0x80FF0000')");
  EXPECT_EQ(0x80FF0000u, sprite->GetColor());
  EXPECT_EQ((Lines{"0 0 0 0", "0 0 100 60", "10 5 20 30"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];

  velaRect rect = sprite->GetTextureRect();
  rect.IncludePoint(3, 4);
  EXPECT_EQ((std::vector<float>{3, 4, 3, 4}), (std::vector<float>{rect.x1, rect.y1, rect.x2, rect.y2}))
      << "the rectangle comes with its empty flag set: the first point included replaces it";
}

TEST_F(SpriteEntityTest, TextureRectanglesScrollWithWrapAround) {
  testsupport::WriteImage(folder / "wide.png", 256, 16);
  Tamberin::CResourceManager resources;
  // The animation is created through a local resource manager, so its texture count tracks this
  // animation alone; the default hot spot is the image centre, 128, 8 for 256 x 16.
  Tamberin::CAnimation* animation = Tamberin::CreateAnimationByTextureName(resources, "wide.png");
  float x, y, w, h, hotX, hotY;
  animation->GetHotSpot(&hotX, &hotY);
  EXPECT_EQ(128, hotX);
  EXPECT_EQ(8, hotY);
  animation->SetTextureRect(0, 0, 32, 16);
  // Shifts wrap by the image size: x 0 − 10 becomes 246, then 246 + 20 = 266 wraps to 10, and y 0
  // − 1 wraps to 15.
  Tamberin::ChangeTextureRect(*animation, -10, 0);
  animation->GetTextureRect(&x, &y, &w, &h);
  EXPECT_EQ((std::vector<float>{246, 0, 32, 16}), (std::vector<float>{x, y, w, h}));
  Tamberin::ChangeTextureRect(*animation, 20, -1);
  animation->GetTextureRect(&x, &y, &w, &h);
  EXPECT_EQ((std::vector<float>{10, 15}), (std::vector<float>{x, y}));
  EXPECT_EQ(1u, resources.TextureCount());
  delete animation;
  EXPECT_EQ(0u, resources.TextureCount()) << "the animation's handle was the texture's last use";

  // Without an image size there is nothing to wrap by.
  velaSprite blank(vela->Texture_New(64, 64), 4, 4, 8, 8);
  // Applied, the shift of 3 would put x at 7; it stays at 4, so no shift happens at all.
  Tamberin::ChangeTextureRect(blank, 3, 3);
  blank.GetTextureRect(&x, &y, &w, &h);
  EXPECT_EQ((std::vector<float>{4, 4}), (std::vector<float>{x, y}));
}

}  // namespace
