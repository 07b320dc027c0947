// Lays letters out in rows of fixed-height cells on an RGBA image and writes the matching
// "[VELAFONT]" description. Each cell has a transparent pixel on either side, which the letter's
// pre and post of -1 take back when text is drawn.
#pragma once

#include <string>
#include <vector>

#include "FontRasterizer.h"

class GlyphAtlas {
 public:
  GlyphAtlas(int width, int cellHeight, int baseline);

  // False when the letter does not fit in the rows of the given height limit.
  bool Add(unsigned char code, const FontRasterizer::Glyph& glyph);
  // Rows used so far, in pixels.
  int UsedHeight() const { return cursorY_ + (cursorX_ > 0 ? cellHeight_ : 0); }
  // The image cut or padded to the height (transparent).
  std::vector<unsigned char> Pixels(int height) const;
  // The description, with a Bitmap line when a bitmap name is given.
  std::string Description(const std::string& bitmap) const;

 private:
  struct Letter {
    unsigned char code;
    int x, y, width, pre, post;
  };

  int width_;
  int cellHeight_;
  int baseline_;
  int cursorX_ = 0, cursorY_ = 0;
  std::vector<unsigned char> pixels_;  // RGBA rows, grown as rows are started
  std::vector<Letter> letters_;
};
