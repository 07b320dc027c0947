// The console drawn for real: offscreen GL, the built-in font, the back buffer read back.
#include <gtest/gtest.h>

#include "SceneHarness.h"
#include "Tamberin/Core/Script/CConsole.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "engine/Drawing/velaFont.h"

namespace {

using CConsoleRenderTest = testsupport::SceneHarness;

// Tests byte 8–15 (green of an ARGB value) above 0x60 and byte 16–23 (red) below 0x40, ignoring
// blue and alpha; for example 0xFF20C020 passes.
bool Greenish(uint32_t argb) { return ((argb >> 8) & 0xFF) > 0x60 && ((argb >> 16) & 0xFF) < 0x40; }
// All three colour bytes must be above 0xA0; alpha is ignored.
bool Whitish(uint32_t argb) { return (argb & 0xFF) > 0xA0 && ((argb >> 8) & 0xFF) > 0xA0 && ((argb >> 16) & 0xFF) > 0xA0; }

TEST_F(CConsoleRenderTest, BandWithGreenOutputAboveTheWhiteInputLineAndTheFontPutBack) {
  // A console with no history file and no script host.
  Tamberin::CConsole console("", nullptr);
  console.AddLine("WWWWWWWW");
  Tamberin::CResourceManager::FontPointer font = Tamberin::CResourceManager::GetInstance().GetFont("SystemFont", false);
  ASSERT_NE(nullptr, font.Get());
  // Odd scale and colour are set so the test can check that Render gives them back afterwards.
  font.Get()->SetScale(1.5f);
  font.Get()->SetTextColor(0xFF123456);
  const int fontHeight = int(font.Get()->GetHeight());

  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(0xFF000000);
  console.Render(1);
  vela->Gfx_FinishScene();

  // The input line is taken to start at y = 100 and to be one font height tall; with a height of
  // 30 the band would end at 130.
  const int band = 100 + fontHeight;
  EXPECT_NE(Pixel(900, 20) & 0xFFFFFF, Pixel(900, band + 20) & 0xFFFFFF) << "the band covers the top only";
  EXPECT_EQ(Pixel(900, 20), Pixel(900, band - 2)) << "one colour across the band";
  EXPECT_EQ(0u, Pixel(900, band + 20) & 0xFFFFFF);

  auto anyIn = [&](int top, int bottom, bool (*test)(uint32_t)) {
    for (int y = top; y < bottom; ++y)
      for (int x = 10; x < 200; ++x)
        if (test(Pixel(x, y))) return true;
    return false;
  };
  // An output line is taken as 0.7 of the font height; with a height of 30, the single output line
  // is looked for in rows 79 to 99.
  const int lineHeight = int(fontHeight * 0.7f);
  EXPECT_TRUE(anyIn(100 - lineHeight, 100, Greenish)) << "the only output line sits just above the input";
  EXPECT_FALSE(anyIn(0, 100 - lineHeight, Greenish));
  EXPECT_TRUE(anyIn(100, band, Whitish)) << "the prompt";
  EXPECT_FALSE(anyIn(100, band, Greenish));

  EXPECT_EQ(1.5f, font.Get()->GetScale());
  EXPECT_EQ(0xFF123456u, font.Get()->GetTextColor());
  // The font comes from the shared resource manager, so later tests would see these settings
  // unless they are put back.
  font.Get()->SetScale(1.0f);
  font.Get()->SetTextColor(0xFFFFFFFF);
}

}  // namespace
