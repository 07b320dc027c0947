// The engine drawing through the real OpenGL device, headless (SDL offscreen, Mesa llvmpipe): what
// lands in the logical back buffer is read back and checked pixel by pixel.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DesktopEngineFixture.h"
#include "TestQuads.h"

namespace {

using testquads::Quad;

// The logical screen size; in Screen, pixel (x, y) is at index y * kWidth + x.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

class GfxPixelTest : public DesktopEngineFixture {
 protected:
  void SetUp() override {
    DesktopEngineFixture::SetUp();
    Start(kWidth, kHeight);
  }

  // A 4x4 texture of one colour, written through a lock.
  velaTexture SolidTexture(uint32_t color) {
    const velaTexture texture = vela->Texture_New(4, 4);
    // Zeros for the rectangle lock the whole 4 by 4 surface, so 16 pixels are filled. If the lock
    // fails, the texture stays as created and the EXPECT reports it.
    uint32_t* pixels = vela->Texture_LockPixels(texture, false, 0, 0, 0, 0);
    EXPECT_NE(nullptr, pixels);
    if (pixels) std::fill(pixels, pixels + 16, color);
    vela->Texture_UnlockPixels(texture);
    return texture;
  }
};

// Extracts one 8-bit channel of an ARGB colour: shift 16 for red, 8 for green, 0 for blue.
int Channel(uint32_t color, int shift) { return int((color >> shift) & 0xFF); }

void ExpectNear(uint32_t expected, uint32_t actual, const char* what) {
  // Alpha is not compared; each colour channel may differ by 2 to allow for rounding in the
  // device's blending.
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(Channel(expected, shift), Channel(actual, shift), 2)
        << what << ": expected " << std::hex << expected << ", got " << actual;
}

TEST_F(GfxPixelTest, StartUpLogNamesTheRendererAndTheMode) {
  const std::vector<std::string> lines = LogLines();
  // Returns the first log line that starts with the prefix, or an empty string, so a missing line
  // fails the checks with a readable value.
  const auto line = [&](const std::string& prefix) {
    for (const std::string& l : lines)
      if (l.compare(0, prefix.size(), prefix) == 0) return l;
    return std::string();
  };
  EXPECT_NE(std::string::npos, line("D3D Driver: ").find("OpenGL")) << line("D3D Driver: ");
  EXPECT_GT(line("Description: ").size(), std::string("Description: ").size());
  EXPECT_NE("", line("Version: "));
  EXPECT_NE("", line("MaxSimultaneousTextures: "));
  EXPECT_EQ("Mode: 64 x 48 x X8R8G8B8", line("Mode: "));
}

TEST_F(GfxPixelTest, ClearFillsTheBackBuffer) {
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(0xFF336699);
  vela->Gfx_FinishScene();
  // ASSERT stops at the first wrong pixel, so a failure reports one pixel and not the whole
  // screen.
  for (uint32_t pixel : Screen()) ASSERT_EQ(0xFF336699u, pixel);
}

TEST_F(GfxPixelTest, OpaqueQuadCoversExactlyItsPixels) {
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(0xFF000000);
  // The check below takes this quad to cover columns 10 to 16 and rows 20 to 24, with nothing
  // bleeding onto neighbouring pixels.
  const velaTexturedQuad quad = Quad(10, 20, 7, 5, 0xFFFF0000);
  vela->Gfx_DrawQuad(&quad);
  vela->Gfx_FinishScene();
  const std::vector<uint32_t> screen = Screen();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 10 && x < 17 && y >= 20 && y < 25;
      ASSERT_EQ(inside ? 0xFFFF0000u : 0xFF000000u, screen[size_t(y) * kWidth + size_t(x)]) << x << "," << y;
    }
}

TEST_F(GfxPixelTest, BlendModesOverAKnownBackground) {
  const uint32_t background = 0xFF303030;
  const uint32_t texel = 0xFF204080;
  const uint32_t color = 0x80C08040;
  const velaTexture texture = SolidTexture(texel);
  struct Case {
    int blend;
    const char* name;
  };
  const Case cases[] = {
      {BLEND_COLORMUL | BLEND_ALPHABLEND, "alpha blend"},
      {BLEND_COLORMUL | BLEND_ALPHAADD, "additive"},
      {BLEND_COLORADD | BLEND_ALPHABLEND, "colour add"},
  };
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(background);
  for (int i = 0; i < 3; ++i) {
    // The quads are 16 wide and start 20 apart, so a 4-pixel gap of background separates them.
    const velaTexturedQuad quad = Quad(float(i * 20), 0, 16, 16, color, texture, cases[i].blend);
    vela->Gfx_DrawQuad(&quad);
  }
  vela->Gfx_FinishScene();
  const std::vector<uint32_t> screen = Screen();

  const float alpha = float(color >> 24) / 255.0f;
  for (int i = 0; i < 3; ++i) {
    uint32_t expected = 0xFF000000;
    for (int shift : {16, 8, 0}) {
      const float t = float(Channel(texel, shift)) / 255.0f;
      const float c = float(Channel(color, shift)) / 255.0f;
      const float d = float(Channel(background, shift)) / 255.0f;
      // COLORADD adds the texel and vertex colours, clamped to 1; otherwise they multiply. Only
      // ALPHABLEND scales the background by 1 - alpha, while the additive case keeps it whole.
      const float source = (cases[i].blend & BLEND_COLORADD) ? std::min(t + c, 1.0f) : t * c;
      // For red in the alpha blend case, t = 32/255, c = 192/255, d = 48/255 and alpha = 128/255,
      // so out ≈ 0.0474 + 0.0937 = 0.141, which rounds to 36. The additive case gives 60 and
      // colour add gives 136.
      const float out = source * alpha + d * ((cases[i].blend & BLEND_ALPHABLEND) ? 1.0f - alpha : 1.0f);
      expected |= uint32_t(std::lround(std::min(out, 1.0f) * 255.0f)) << shift;
    }
    // Samples row 8, column i * 20 + 8, the middle of each quad.
    ExpectNear(expected, screen[size_t(8) * kWidth + size_t(i * 20 + 8)], cases[i].name);
  }
}

// The blends that leave the background as it is under alpha 0 skip the alpha test; those that
// would show such a texel keep it, so a texel of alpha 0 never changes a pixel in any mode.
TEST_F(GfxPixelTest, TransparentTexelsChangeNoPixelWhateverTheBlend) {
  const uint32_t background = 0xFF303030;
  const velaTexture texture = vela->Texture_New(4, 4);
  uint32_t* pixels = vela->Texture_LockPixels(texture, false, 0, 0, 0, 0);
  ASSERT_NE(nullptr, pixels);
  // i % 4 is the texel's column: columns 0 and 1 have alpha 0, and columns 2 and 3 are opaque.
  for (int i = 0; i < 16; ++i) pixels[i] = i % 4 < 2 ? 0x00FFFFFF : 0xFF204080;  // left half transparent white
  vela->Texture_UnlockPixels(texture);
  const int blends[] = {
      BLEND_DEFAULT,
      BLEND_COLORMUL | BLEND_ALPHAADD,
      BLEND_COLORADD | BLEND_ALPHABLEND,
      BLEND_CUSTOM | 0x20 | 0x4000,  // one, zero: the source replaces the pixel
      BLEND_CUSTOM | 0x20 | 0x8000,  // one, one: the source colour is added whatever its alpha
  };
  // Nearest sampling keeps every screen pixel on a single texel, so the transparent and opaque
  // halves don't mix at their border.
  vela->State_SetBool(velaBool_TextureFilter, false);
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(background);
  for (size_t i = 0; i < std::size(blends); ++i) {
    // Each quad is 8 wide and starts 12 apart. The 4-texel-wide texture is stretched to 8 pixels,
    // so columns left to left+3 show transparent texels and left+4 to left+7 opaque ones.
    const velaTexturedQuad quad = Quad(float(i * 12), 0, 8, 8, 0xFFFFFFFF, texture, blends[i]);
    vela->Gfx_DrawQuad(&quad);
  }
  vela->Gfx_FinishScene();
  const std::vector<uint32_t> screen = Screen();
  for (size_t i = 0; i < std::size(blends); ++i) {
    const size_t left = i * 12;
    // Row 4, column left+1 lies under a transparent texel; column left+6 lies under an opaque one.
    EXPECT_EQ(background, screen[4 * kWidth + left + 1]) << "blend " << std::hex << blends[i];
    EXPECT_NE(background, screen[4 * kWidth + left + 6]) << "blend " << std::hex << blends[i];
  }
}

TEST_F(GfxPixelTest, ClipRectangleLimitsDrawingUntilReset) {
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(0xFF000000);
  // The clip 5,6 with size 10 by 7 lets through columns 5 to 14 and rows 6 to 12, as the
  // expectation below requires.
  vela->Gfx_SetClipRect(5, 6, 10, 7);
  const velaTexturedQuad everywhere = Quad(0, 0, kWidth, kHeight, 0xFF00FF00);
  vela->Gfx_DrawQuad(&everywhere);
  vela->Gfx_SetClipRect(-10, -10, 30, 20);  // the part on the surface: (0, 0, 20, 10)
  const velaTexturedQuad blue = Quad(0, 0, kWidth, kHeight, 0xFF0000FF);
  vela->Gfx_DrawQuad(&blue);
  // All zeros reset the clip to the whole surface, so the corner quad at 60,44 reaches the bottom
  // right.
  vela->Gfx_SetClipRect(0, 0, 0, 0);
  const velaTexturedQuad corner = Quad(60, 44, 4, 4, 0xFFFFFFFF);
  vela->Gfx_DrawQuad(&corner);
  vela->Gfx_FinishScene();

  const std::vector<uint32_t> screen = Screen();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Later conditions override earlier ones, in drawing order: the blue area overlaps the green
      // one and was drawn after it.
      uint32_t expected = 0xFF000000;
      if (x >= 5 && x < 15 && y >= 6 && y < 13) expected = 0xFF00FF00;
      if (x < 20 && y < 10) expected = 0xFF0000FF;
      if (x >= 60 && y >= 44) expected = 0xFFFFFFFF;
      ASSERT_EQ(expected, screen[size_t(y) * kWidth + size_t(x)]) << x << "," << y;
    }
}

TEST_F(GfxPixelTest, RenderTargetDrawnBackKeepsItsOrientation) {
  const velaTarget target = vela->Target_New(32, 32, true);
  ASSERT_NE(0u, target) << vela->System_GetLastError();
  ASSERT_TRUE(vela->Gfx_BeginScene(target));
  vela->Gfx_ClearScreen(0xFF0000FF);
  const velaTexturedQuad top = Quad(0, 0, 32, 16, 0xFF00FF00);
  vela->Gfx_DrawQuad(&top);
  vela->Gfx_FinishScene();

  vela->State_SetBool(velaBool_TextureFilter, false);
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(0xFF000000);
  // The target's texture is drawn at (8,8) at its full 32 by 32 size, so each texel covers one
  // screen pixel.
  const velaTexturedQuad shown = Quad(8, 8, 32, 32, 0xFFFFFFFF, vela->Target_Texture(target));
  vela->Gfx_DrawQuad(&shown);
  vela->Gfx_FinishScene();

  const std::vector<uint32_t> screen = Screen();
  // Green filled the target's top 16 rows, so on screen it must cover rows 8 to 23, with blue in
  // rows 24 to 39. A picture flipped vertically would swap these two checks.
  EXPECT_EQ(0xFF00FF00u, screen[size_t(8) * kWidth + 8]);
  EXPECT_EQ(0xFF00FF00u, screen[size_t(23) * kWidth + 39]);
  EXPECT_EQ(0xFF0000FFu, screen[size_t(24) * kWidth + 8]);
  EXPECT_EQ(0xFF0000FFu, screen[size_t(39) * kWidth + 39]);
  // Just past the shown quad, the cleared black remains.
  EXPECT_EQ(0xFF000000u, screen[size_t(40) * kWidth + 40]);
  vela->Target_Delete(target);
}

TEST_F(GfxPixelTest, LockedSubRectangleIsWrittenAndReadBack) {
  const velaTexture texture = vela->Texture_New(8, 8);
  // Locks the 4 by 2 rectangle at (2,3), covering columns 2 to 5 of rows 3 and 4. Index 0 of the
  // returned pointer is texel (2,3).
  uint32_t* pixels = vela->Texture_LockPixels(texture, false, 2, 3, 4, 2);
  ASSERT_NE(nullptr, pixels);
  // Red is 40·x and green is 40·y, so each texel is distinct; for example, texel (5,4) is
  // 0xFFC8A07F.
  auto color = [](int x, int y) { return 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 40) << 8 | 0x7Fu; };
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) pixels[y * 8 + x] = color(x + 2, y + 3);  // rows are the surface width apart
  vela->Texture_UnlockPixels(texture);

  // A read lock of the whole texture, indexed by y * 8 + x.
  const uint32_t* read = vela->Texture_LockPixels(texture, true, 0, 0, 0, 0);
  ASSERT_NE(nullptr, read);
  EXPECT_EQ(color(2, 3), read[3 * 8 + 2]);
  EXPECT_EQ(color(5, 4), read[4 * 8 + 5]);
  EXPECT_EQ(0u, read[0]) << "outside the rectangle the texture is as it was";
  vela->Texture_UnlockPixels(texture);

  vela->State_SetBool(velaBool_TextureFilter, false);
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(0xFF101010);
  const velaTexturedQuad quad = Quad(0, 0, 8, 8, 0xFFFFFFFF, texture);
  vela->Gfx_DrawQuad(&quad);
  vela->Gfx_FinishScene();
  const std::vector<uint32_t> screen = Screen();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool written = x >= 2 && x < 6 && y >= 3 && y < 5;
      // Untouched texels are transparent black, which the alpha test leaves out.
      EXPECT_EQ(written ? color(x, y) : 0xFF101010u, screen[size_t(y) * kWidth + size_t(x)]) << x << "," << y;
    }
}

TEST_F(GfxPixelTest, ScreenshotIsTheNextFrameAsA24BitBmp) {
  // Removing the file first ensures that the file checked later was written by this test.
  const std::string path = folder / "shot.bmp";
  std::filesystem::remove(path);
  vela->System_SaveScreenshot(path.c_str());
  EXPECT_FALSE(std::filesystem::exists(path)) << "taken when the scene ends";

  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  vela->Gfx_ClearScreen(0xFF102030);
  const velaTexturedQuad quad = Quad(3, 4, 20, 10, 0xFFC08040);
  vela->Gfx_DrawQuad(&quad);
  // A horizontal line through pixel row 40, which the final check samples at column 30.
  vela->Gfx_DrawLine(0.5f, 40.5f, 63.5f, 40.5f, 0xFFFFFFFF, 0.0f);
  vela->Gfx_FinishScene();
  const std::vector<uint32_t> screen = Screen();

  int width = 0, height = 0, channels = 0;
  // Asking for 3 channels makes stb_image return RGB bytes, top row first, matching Screen's
  // order. channels still reports what the file itself holds.
  stbi_uc* image = stbi_load(path.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(3, channels) << "24 bits a pixel";
  ASSERT_EQ(kWidth, width);
  ASSERT_EQ(kHeight, height);
  for (size_t i = 0; i < screen.size(); ++i) {
    // Compared without alpha, which the 24-bit file does not store.
    const uint32_t rgb = uint32_t(image[i * 3]) << 16 | uint32_t(image[i * 3 + 1]) << 8 | image[i * 3 + 2];
    ASSERT_EQ(screen[i] & 0xFFFFFF, rgb) << "pixel " << i;
  }
  // This pixel lies on the drawn line, so the comparison above covered a line pixel as well.
  EXPECT_EQ(0xFFFFFFu, screen[size_t(40) * kWidth + 30] & 0xFFFFFF) << "the line is in the picture";
  stbi_image_free(image);
}

}  // namespace
