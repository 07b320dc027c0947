// The built-in font through the real OpenGL device, headless: drawn letters land on the screen
// pixel for pixel as they are in the font image.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "DesktopEngineFixture.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Drawing/velaFontDescription.h"
#include "engine/Drawing/velaSystemFont.h"

namespace {

// Both sizes are also the size the expected image is built at and the size the read-back must
// report, so each pixel index i means x = i % kWidth, y = i / kWidth throughout the test.
constexpr int kWidth = 96;
constexpr int kHeight = 48;

class velaFontPixelTest : public DesktopEngineFixture {
 protected:
  // The engine is started only after the base fixture's own SetUp, at the window size the back
  // buffer is later checked against.
  void SetUp() override {
    DesktopEngineFixture::SetUp();
    Start(kWidth, kHeight);
  }
};

TEST_F(velaFontPixelTest, LettersLandPixelForPixel) {
  int imageWidth = 0, imageHeight = 0, channels = 0;
  // The embedded image is decoded with 4 requested channels, so every texel is RGBA and its alpha
  // sits at byte offset 3; the unique_ptr hands the buffer to stbi_image_free on every exit,
  // including a failed ASSERT below.
  std::unique_ptr<unsigned char, void (*)(void*)> image(
      stbi_load_from_memory(velaSystemFontImage, int(velaSystemFontImageSize), &imageWidth, &imageHeight, &channels, 4),
      stbi_image_free);
  ASSERT_TRUE(image);
  velaFontDescription description;
  // The parsed description gives each letter's place in the image and its pre and post spacing,
  // which the expected screen is rebuilt from.
  ASSERT_TRUE(description.Parse(velaSystemFontDescription, velaSystemFontDescriptionSize));

  const char* const text = "Ag?";
  // The same image bytes become the engine texture the font draws from, so expected and drawn
  // letters read one source.
  const velaTexture texture = vela->Texture_FromFile(reinterpret_cast<const char*>(velaSystemFontImage),
                                                     uint32_t(velaSystemFontImageSize), false);
  ASSERT_NE(0u, texture);
  velaFont font(texture);
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  // Opaque black, so with white letters each channel on screen should equal the letter's alpha
  // alone.
  vela->Gfx_ClearScreen(0xFF000000);
  font.DrawText(8, 8, VELATEXT_LEFT, text);
  vela->Gfx_FinishScene();

  // The expected screen: each letter's alpha blended white over black where the font puts it.
  std::vector<float> expected(kWidth * kHeight, 0.0f);
  // Pen walk as the font does it: left = pen + pre, next pen = left + width + post; pen 8, pre 1,
  // width 10, post 2 gives left 9 and next pen 21.
  float penX = 8;
  for (const char* c = text; *c; ++c) {
    for (const velaFontDescription::Entry& e : description.Entries()) {
      // The char is widened through unsigned char so codes 128 to 255 match entry codes instead of
      // going negative.
      if (e.code != static_cast<unsigned char>(*c)) continue;
      const int left = int(penX) + e.pre;
      for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x) {
          // Alpha of texel (e.x + x, e.y + y) in the RGBA image, 4 bytes per texel.
          const float alpha = image.get()[((e.y + y) * imageWidth + e.x + x) * 4 + 3] / 255.0f;
          float& pixel = expected[(8 + y) * kWidth + left + x];
          // White blended over what is already there: a + dst x (1 - a); over black this is just
          // a, and where letters overlap it stacks.
          pixel = alpha + pixel * (1 - alpha);
        }
      // The next letter starts after this one's width and post spacing.
      penX = float(left + e.width + e.post);
    }
  }

  std::vector<uint32_t> screen;
  int width = 0, height = 0;
  ASSERT_TRUE(device->ReadBackBuffer(&screen, &width, &height));
  ASSERT_EQ(kWidth, width);
  ASSERT_EQ(kHeight, height);
  int lit = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    // Bits 8 to 15 hold green whether red or blue is in the low byte; white over black makes every
    // colour channel equal, so green alone carries the alpha.
    const int green = int((screen[i] >> 8) & 0xFF);
    // Three levels out of 255 of slack allow for rounding in the device's blending and filtering.
    ASSERT_NEAR(expected[i] * 255, green, 3) << "pixel " << i % kWidth << ", " << i / kWidth;
    if (green > 128) ++lit;
  }
  // Keeps an all-black screen from passing against a nearly black expectation: more than 100
  // pixels must be brighter than half.
  EXPECT_GT(lit, 100) << "the letters are there";
}

}  // namespace
