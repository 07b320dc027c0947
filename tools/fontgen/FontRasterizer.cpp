/*
 * Loads the whole font file into memory and hands stb_truetype that buffer, so data_ has to live
 * as long as font_. The constructor sets ok_ only when the file was read and the first font in it
 * was initialised. Render then uses the scale computed here to measure and draw a single glyph.
 */
#include "FontRasterizer.h"

#include <cmath>
#include <fstream>
#include <iterator>

FontRasterizer::FontRasterizer(const std::string& fontPath, int lineHeight) {
  std::ifstream in(fontPath, std::ios::binary);
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (data_.empty()) return;
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font_, data_.data(), offset)) return;
  // The scale maps font units so that the span from the highest ascender to the lowest descender
  // is lineHeight pixels.
  scale_ = stbtt_ScaleForPixelHeight(&font_, float(lineHeight));
  int ascent, descent, lineGap;
  stbtt_GetFontVMetrics(&font_, &ascent, &descent, &lineGap);
  // The ascent in font units, scaled and rounded. For example, an ascent of 1900 at a scale of
  // 0.01 gives a baseline 19 pixels below the top of the line.
  baseline_ = int(std::lround(ascent * scale_));
  ok_ = true;
}

FontRasterizer::Glyph FontRasterizer::Render(char32_t codePoint) const {
  // Code point 0 goes straight to glyph index 0, the missing-glyph shape, which
  // stbtt_FindGlyphIndex also returns for code points the font lacks.
  const int index = codePoint ? stbtt_FindGlyphIndex(&font_, int(codePoint)) : 0;
  Glyph glyph;
  int advanceWidth, leftSideBearing;
  stbtt_GetGlyphHMetrics(&font_, index, &advanceWidth, &leftSideBearing);
  glyph.advance = int(std::lround(advanceWidth * scale_));
  int x0, y0, x1, y1;
  // The box is relative to the pen on the baseline, so y0 is negative for ink above the baseline.
  stbtt_GetGlyphBitmapBox(&font_, index, scale_, scale_, &x0, &y0, &x1, &y1);
  glyph.left = x0;
  glyph.top = y0;
  glyph.width = x1 - x0;
  glyph.height = y1 - y0;
  // Glyphs without ink, such as a space, keep an empty coverage and report a zero size.
  if (glyph.width > 0 && glyph.height > 0) {
    glyph.coverage.assign(size_t(glyph.width) * size_t(glyph.height), 0);
    stbtt_MakeGlyphBitmap(&font_, glyph.coverage.data(), glyph.width, glyph.height, glyph.width, scale_, scale_, index);
  } else {
    glyph.width = glyph.height = 0;
  }
  return glyph;
}
