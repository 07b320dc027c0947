// The reference scene, shared by the engine program and the raw OpenGL floor so both draw exactly
// the same picture at 1024 x 768: 5 full-screen alpha-blended layers from one 1024 x 768 texture
// (alpha 96-255), 100 alpha-blended objects of 128 x 128 from one texture, 1000 additive particles
// of 16 x 16 from one soft dot moving every frame, and 600 alpha-blended glyphs of 12 x 20 cut from
// one 256 x 256 atlas. Every quad shows its source rectangle at texel size.
#pragma once

#include <cstdint>
#include <vector>

struct BenchTexture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down
};

struct BenchQuad {
  float x, y;                   // top-left corner on the screen
  float sx, sy, sw, sh;         // source rectangle in texels; the quad is sw x sh
  uint32_t color;               // 0xAARRGGBB
  int texture;                  // index into Textures()
  bool additive;                // else alpha blending
};

class BenchScene {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  BenchScene();
  const std::vector<BenchTexture>& Textures() const { return textures_; }
  // The quads of one frame in drawing order.
  void Frame(int index, std::vector<BenchQuad>* quads) const;

 private:
  std::vector<BenchTexture> textures_;
  std::vector<float> seeds_;
};
