/*
 * Packs glyphs left to right into rows of fixed-height cells, starting a new row when the next
 * cell would pass the atlas width. pixels_ grows a whole row at a time as rows are started. Each
 * Add records a Letter with its cell position and spacing, and Description later prints these in
 * the order they were added. Pixels returns the image cut or padded to a chosen height.
 */
#include "GlyphAtlas.h"

#include <algorithm>
#include <cstdio>

GlyphAtlas::GlyphAtlas(int width, int cellHeight, int baseline)
    : width_(width), cellHeight_(cellHeight), baseline_(baseline) {}

bool GlyphAtlas::Add(unsigned char code, const FontRasterizer::Glyph& glyph) {
  // The cell spans the pen's travel and any ink outside it, plus a pixel either side.
  const int inkLeft = std::min(0, glyph.left);
  const int inkRight = std::max(glyph.advance, glyph.left + glyph.width);
  // For example, with left -1, width 6 and advance 5: inkLeft is -1 and inkRight is 5, so
  // cellWidth is 5 - (-1) + 2 = 8.
  const int cellWidth = inkRight - inkLeft + 2;
  // A cell wider than the atlas can never fit, so it is refused without moving the cursor.
  if (cellWidth > width_) return false;
  if (cursorX_ + cellWidth > width_) {
    cursorX_ = 0;
    cursorY_ += cellHeight_;
  }
  const size_t rowBytes = size_t(width_) * 4;
  // The buffer only grows, and new rows are zero, which is transparent.
  pixels_.resize(std::max(pixels_.size(), rowBytes * size_t(cursorY_ + cellHeight_)), 0);

  // The pen sits one border pixel plus any left overhang into the cell. In the example above that
  // is cursorX_ + 2, so ink at left -1 lands at cursorX_ + 1.
  const int penX = cursorX_ + 1 - inkLeft;
  for (int row = 0; row < glyph.height; ++row) {
    const int y = cursorY_ + baseline_ + glyph.top + row;
    // Ink rows above or below the cell are clipped. Columns need no check because the cell spans
    // all the ink.
    if (y < cursorY_ || y >= cursorY_ + cellHeight_) continue;
    for (int column = 0; column < glyph.width; ++column) {
      unsigned char* pixel = &pixels_[size_t(y) * rowBytes + size_t(penX + glyph.left + column) * 4];
      // The colour is white and the coverage goes into alpha, so the text can be tinted when
      // drawn.
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(column)];
    }
  }
  // In the example, pre is -2 and post is 5 - 5 - 1 = -1, and 8 + pre + post gives back the
  // advance of 5.
  letters_.push_back({code, cursorX_, cursorY_, cellWidth, inkLeft - 1, glyph.advance - inkRight - 1});
  cursorX_ += cellWidth;
  return true;
}

std::vector<unsigned char> GlyphAtlas::Pixels(int height) const {
  std::vector<unsigned char> image(pixels_);
  // Resizing pads with transparent rows or drops the rows past the height.
  image.resize(size_t(width_) * 4 * size_t(height), 0);
  return image;
}

std::string GlyphAtlas::Description(const std::string& bitmap) const {
  std::string text = "[VELAFONT]\n";
  if (!bitmap.empty()) text += "Bitmap = " + bitmap + "\n";
  for (const Letter& letter : letters_) {
    char code[8];
    // Printable ASCII is written quoted, and any other code as two hex digits.
    if (letter.code >= 0x20 && letter.code < 0x7F)
      std::snprintf(code, sizeof code, "\"%c\"", letter.code);
    else
      std::snprintf(code, sizeof code, "%02X", letter.code);
    char line[96];
    std::snprintf(line, sizeof line, "Char=%s,%d,%d,%d,%d,%d,%d\n", code, letter.x, letter.y, letter.width, cellHeight_,
                  letter.pre, letter.post);
    text += line;
  }
  return text;
}
