/*
 * Builds the scene's four textures once, pixel by pixel, plus a fixed list of pseudo-random seeds,
 * and then describes any frame as a list of quads computed from the frame index and those seeds
 * alone, so every run and both programs get the same quads.
 */
#include "BenchScene.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLayers = 5;
constexpr int kObjects = 100;
constexpr int kParticles = 1000;
constexpr int kGlyphs = 600;
constexpr int kGlyphWidth = 12;
constexpr int kGlyphHeight = 20;
// 256 / 12 gives 21 columns and 256 / 20 gives 12 rows, so the atlas holds 252 glyph cells; the
// last 4 texel columns and 16 rows are unused.
constexpr int kGlyphColumns = 256 / kGlyphWidth;
constexpr int kGlyphRows = 256 / kGlyphHeight;
// These indices follow the order in which the constructor pushes the textures.
enum { kLayerTexture, kObjectTexture, kParticleTexture, kFontTexture };

BenchTexture Make(int width, int height, uint32_t (*pixel)(int x, int y)) {
  BenchTexture texture;
  texture.width = width;
  texture.height = height;
  texture.pixels.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture.pixels[size_t(y) * size_t(width) + size_t(x)] = pixel(x, y);
  return texture;
}

uint32_t LayerPixel(int x, int y) {
  // The alpha is 96 plus a value from 0 to 159, so it stays within 96 to 255.
  const uint32_t alpha = 96 + uint32_t((x / 8 + y / 6) % 160);
  return alpha << 24 | uint32_t(x & 0xFF) << 16 | uint32_t((y * 2) & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
}

// A disc with a soft rim on a transparent square.
uint32_t ObjectPixel(int x, int y) {
  const float d = std::hypot(float(x) - 63.5f, float(y) - 63.5f);
  // Fully opaque up to a distance of about 58 texels from the centre, falling to 0 at 62.
  const uint32_t alpha = uint32_t(std::clamp((62.0f - d) * 64.0f, 0.0f, 255.0f));
  return alpha << 24 | 0x40 << 16 | uint32_t(x * 2) << 8 | uint32_t(y * 2);
}

uint32_t ParticlePixel(int x, int y) {
  const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.0f;
  // The alpha falls linearly from 255 at the centre to 0 at a distance of 8 texels.
  const uint32_t alpha = uint32_t(std::max(0.0f, 1.0f - d) * 255.0f);
  return alpha << 24 | 0xFFC080;
}

// White ink on transparent cells, with a soft edge so that blending has work to do.
uint32_t GlyphPixel(int x, int y) {
  const int cx = x % kGlyphWidth, cy = y % kGlyphHeight, glyph = x / kGlyphWidth + y / kGlyphHeight * kGlyphColumns;
  const bool inside = cx > 1 && cx < kGlyphWidth - 2 && cy > 2 && cy < kGlyphHeight - 3;
  // Only cells 2 to 9 across and 3 to 16 down hold ink or the faint 0x30 fill; the border around
  // them stays transparent.
  const bool ink = inside && ((cx * 3 + cy + glyph) % 5 < 2 || cx == 3 || cy == 4);
  return (ink ? 0xFFu : inside ? 0x30u : 0x00u) << 24 | 0xFFFFFF;
}

}  // namespace

BenchScene::BenchScene() {
  textures_.push_back(Make(kWidth, kHeight, LayerPixel));
  textures_.push_back(Make(128, 128, ObjectPixel));
  textures_.push_back(Make(16, 16, ParticlePixel));
  textures_.push_back(Make(256, 256, GlyphPixel));
  uint32_t state = 12345;
  for (int i = 0; i < 4 * (kObjects + kParticles); ++i) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of the state over 2^24 give a seed in [0, 1); each object and particle takes
    // 4.
    seeds_.push_back(float(state >> 8) / float(1 << 24));
  }
}

void BenchScene::Frame(int index, std::vector<BenchQuad>* quads) const {
  quads->clear();
  const float t = float(index) * 0.016f;
  for (int layer = 0; layer < kLayers; ++layer)
    quads->push_back({0, 0, 0, 0, kWidth, kHeight, 0xFFFFFFFF, kLayerTexture, false});
  for (int i = 0; i < kObjects; ++i) {
    const float* s = &seeds_[size_t(i) * 4];
    quads->push_back({std::floor(s[0] * (kWidth - 128)), std::floor(s[1] * (kHeight - 128)), 0, 0, 128, 128,
                      0xFFFFFFFF, kObjectTexture, false});
  }
  for (int i = 0; i < kParticles; ++i) {
    const float* s = &seeds_[size_t(kObjects + i) * 4];
    // The fmod keeps particles on screen: a start near the right edge wraps back, and speed grows
    // with s[2] from 20 to 60 texels per unit of t.
    const float x = std::fmod(s[0] * kWidth + t * (20.0f + 40.0f * s[2]), float(kWidth - 16));
    const float y = std::fmod(s[1] * kHeight + t * (10.0f + 30.0f * s[3]), float(kHeight - 16));
    // s[2] below 1 keeps the alpha from 0x40 up to 0xFE.
    const uint32_t alpha = 0x40 + uint32_t(s[2] * 0xBF);
    quads->push_back({x, y, 0, 0, 16, 16, alpha << 24 | 0xFFFFFF, kParticleTexture, true});
  }
  for (int i = 0; i < kGlyphs; ++i) {
    // The frame index shifts which of the 252 cells each glyph shows, so the text changes every
    // frame.
    const int glyph = (i * 7 + index) % (kGlyphColumns * kGlyphRows);
    // 80 glyphs per line at 24 texels apart: the 600 glyphs fill 7 full lines and half of an
    // eighth, the last ending at y 748.
    quads->push_back({float(32 + (i % 80) * kGlyphWidth), float(560 + (i / 80) * 24),
                      float(glyph % kGlyphColumns * kGlyphWidth), float(glyph / kGlyphColumns * kGlyphHeight),
                      kGlyphWidth, kGlyphHeight, 0xFF202020, kFontTexture, false});
  }
}
