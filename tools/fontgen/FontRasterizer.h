// Renders single glyphs of a TrueType font into coverage bitmaps at a fixed line height.
#pragma once

#include <stb_truetype.h>

#include <string>
#include <vector>

class FontRasterizer {
 public:
  struct Glyph {
    int advance = 0;                      // pixels the pen moves
    int left = 0, top = 0;                // bitmap's top-left relative to the pen on the baseline
    int width = 0, height = 0;            // bitmap size
    std::vector<unsigned char> coverage;  // width x height, row-major
  };

  // lineHeight: pixels from the highest ascender to the lowest descender.
  FontRasterizer(const std::string& fontPath, int lineHeight);

  bool Ok() const { return ok_; }
  // Pixels from the top of a line to its baseline.
  int Baseline() const { return baseline_; }
  // The glyph for a Unicode code point, or the font's missing-glyph shape for 0 or one it lacks.
  Glyph Render(char32_t codePoint) const;

 private:
  std::vector<unsigned char> data_;
  stbtt_fontinfo font_{};
  float scale_ = 0.0f;
  int baseline_ = 0;
  bool ok_ = false;
};
