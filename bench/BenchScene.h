// The benchmark scene, shared by the engine program and the raw OpenGL floor so both draw exactly
// the same thing: a hidden-object-like frame of 5 full-screen blended 1024x768 layers, 100
// objects of 128x128 (ten textures), 1000 additive particles of 16x16 and 600 glyph-sized quads
// from a font texture, moving a little every frame.
#pragma once

#include <cstdint>
#include <vector>

struct BenchTexture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down
};

struct BenchQuad {
  float x, y, w, h;
  float u0, v0, u1, v1;
  uint32_t color;  // 0xAARRGGBB
  int texture;     // index into Textures()
  bool additive;   // else alpha blending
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

// Median of frame times in milliseconds.
double MedianMs(std::vector<double> samples);
