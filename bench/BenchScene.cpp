#include "BenchScene.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLayers = 5;
constexpr int kObjectTextures = 10;
constexpr int kObjects = 100;
constexpr int kParticles = 1000;
constexpr int kGlyphs = 600;
constexpr int kParticleTexture = kLayers + kObjectTextures;
constexpr int kFontTexture = kParticleTexture + 1;

BenchTexture Make(int width, int height, uint32_t (*pixel)(int x, int y, int salt), int salt) {
  BenchTexture texture;
  texture.width = width;
  texture.height = height;
  texture.pixels.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture.pixels[size_t(y) * size_t(width) + size_t(x)] = pixel(x, y, salt);
  return texture;
}

// Layers above the first have see-through holes, as painted scene layers do.
uint32_t LayerPixel(int x, int y, int layer) {
  const uint32_t alpha = layer == 0 ? 0xFF : ((x / 64 + y / 48 + layer) % 3 == 0 ? 0x00 : 0xC0);
  return alpha << 24 | uint32_t((x + layer * 40) & 0xFF) << 16 | uint32_t((y * 2) & 0xFF) << 8 | uint32_t(layer * 50);
}

uint32_t ObjectPixel(int x, int y, int salt) {
  const int dx = x - 64, dy = y - 64;
  const uint32_t alpha = dx * dx + dy * dy < 60 * 60 ? 0xFF : 0x00;
  return alpha << 24 | uint32_t(salt * 25) << 16 | uint32_t(x * 2) << 8 | uint32_t(y * 2);
}

uint32_t ParticlePixel(int x, int y, int) {
  const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.0f;
  const uint32_t alpha = uint32_t(std::max(0.0f, 1.0f - d) * 255.0f);
  return alpha << 24 | 0xFFC080;
}

uint32_t GlyphPixel(int x, int y, int) {
  const bool ink = (x % 16 > 2 && x % 16 < 13 && y % 16 > 1 && y % 16 < 14) && ((x ^ y) & 2);
  return ink ? 0xFFFFFFFF : 0x00FFFFFF;
}

}  // namespace

BenchScene::BenchScene() {
  for (int layer = 0; layer < kLayers; ++layer) textures_.push_back(Make(kWidth, kHeight, LayerPixel, layer));
  for (int object = 0; object < kObjectTextures; ++object) textures_.push_back(Make(128, 128, ObjectPixel, object));
  textures_.push_back(Make(16, 16, ParticlePixel, 0));
  textures_.push_back(Make(256, 256, GlyphPixel, 0));
  uint32_t state = 12345;
  for (int i = 0; i < 4 * (kObjects + kParticles); ++i) {
    state = state * 1664525u + 1013904223u;
    seeds_.push_back(float(state >> 8) / float(1 << 24));
  }
}

void BenchScene::Frame(int index, std::vector<BenchQuad>* quads) const {
  quads->clear();
  const float t = float(index) * 0.016f;
  for (int layer = 0; layer < kLayers; ++layer)
    quads->push_back({0, 0, kWidth, kHeight, 0, 0, 1, 1, 0xFFFFFFFF, layer, false});
  for (int i = 0; i < kObjects; ++i) {
    const float* s = &seeds_[size_t(i) * 4];
    quads->push_back({s[0] * (kWidth - 128), s[1] * (kHeight - 128), 128, 128, 0, 0, 1, 1, 0xFFFFFFFF,
                      kLayers + i / (kObjects / kObjectTextures), false});
  }
  for (int i = 0; i < kParticles; ++i) {
    const float* s = &seeds_[size_t(kObjects + i) * 4];
    const float x = std::fmod(s[0] * kWidth + t * (20.0f + 40.0f * s[2]), float(kWidth - 16));
    const float y = std::fmod(s[1] * kHeight + t * (10.0f + 30.0f * s[3]), float(kHeight - 16));
    const uint32_t alpha = 0x40 + uint32_t(s[2] * 0xBF);
    quads->push_back({x, y, 16, 16, 0, 0, 1, 1, alpha << 24 | 0xFFFFFF, kParticleTexture, true});
  }
  for (int i = 0; i < kGlyphs; ++i) {
    const int glyph = (i * 7 + index) % 256;
    const float u = float(glyph % 16) / 16.0f, v = float(glyph / 16) / 16.0f;
    quads->push_back({float(40 + (i % 60) * 12), float(600 + (i / 60) * 16), 12, 16, u, v, u + 0.75f / 16.0f,
                      v + 1.0f / 16.0f, 0xFF202020, kFontTexture, false});
  }
}

double MedianMs(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  std::nth_element(samples.begin(), samples.begin() + long(samples.size() / 2), samples.end());
  return samples[samples.size() / 2];
}
