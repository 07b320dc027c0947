/*
 * Loads a bitmap font from a parsed text description and draws strings with it, one sprite per
 * character code. Load fills the letter table, the pre and post advances and the tallest height,
 * and creates the texture. LetterCode, LineWidth and MeasureText share one advance per letter:
 * tracking + pre + width + post. DrawTextInBox wraps a copy of the text with WrapText, shifts the
 * origin and hands the result to DrawText, which aligns each line on its own. Colour, depth and
 * blend are pushed into every letter sprite at once, while scale, proportion, rotation, tracking
 * and spacing are only read while drawing.
 */
#include "engine/Drawing/velaFont.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/Drawing/velaFontDescription.h"
#include "engine/Drawing/velaSystemFont.h"

namespace {

constexpr size_t kFormatBufferSize = 1024;

// The folder part of a description's name, with its separator.
std::string FolderOf(const std::string& name) {
  // Backslash is tried first, so "a/b\c.fnt" gives the folder "a/b\". A name with neither
  // separator gives an empty folder, and the bitmap name is used as written.
  size_t separator = name.rfind('\\');
  if (separator == std::string::npos) separator = name.rfind('/');
  return separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
}

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

velaFont::velaFont(const char* fileName, bool mipmaps) {
  uint32_t size = 0;
  void* data = vela_->Resource_Fetch(fileName, &size);
  // When the resource can't be fetched the font stays empty, with no texture and no letters, so
  // drawing does nothing.
  if (!data) return;
  Load(static_cast<const char*>(data), size, fileName ? fileName : "", mipmaps);
  vela_->Resource_Discard(data);
}

velaFont::velaFont(velaTexture texture) : texture_(texture) {
  Load(velaSystemFontDescription, velaSystemFontDescriptionSize, "SystemFont", false);
}

velaFont::~velaFont() {
  // The sprites are released here, before the texture is deleted, rather than afterwards when the
  // members are destroyed.
  for (auto& letter : letters_) letter.reset();
  if (texture_) vela_->Texture_Delete(texture_);
}

void velaFont::Load(const char* text, size_t size, const std::string& name, bool mipmaps) {
  velaFontDescription description;
  if (!description.Parse(text, size)) {
    vela_->System_WriteLog("Font %s has incorrect format.", name.c_str());
    return;
  }
  for (const velaFontDescription::Entry& entry : description.Entries()) {
    switch (entry.kind) {
      case velaFontDescription::Entry::MALFORMED:
        vela_->System_WriteLog("Font %s: line %d is malformed and was skipped.", name.c_str(), entry.line);
        break;
      case velaFontDescription::Entry::BITMAP:
        // Only the first Bitmap line creates a texture. Later ones are ignored, as is every one
        // for the system font, whose texture was passed in.
        if (texture_) break;
        // The bitmap's name is taken relative to the description's own folder.
        texture_ = vela_->Texture_FromFile((FolderOf(name) + entry.bitmap).c_str(), 0, mipmaps);
        if (!texture_) {
          vela_->System_WriteLog("Font %s: can't load its bitmap %s.", name.c_str(), entry.bitmap.c_str());
          // Letters read before this point are kept, but no further lines are handled.
          return;
        }
        break;
      case velaFontDescription::Entry::LETTER:
        // Each sprite takes the texture held at this point, so a Char line before any Bitmap line
        // gets a sprite with no texture. A repeated code replaces the earlier letter.
        letters_[entry.code] = std::make_unique<velaSprite>(texture_, float(entry.x), float(entry.y),
                                                            float(entry.width), float(entry.height));
        pre_[entry.code] = float(entry.pre);
        post_[entry.code] = float(entry.post);
        height_ = std::max(height_, float(entry.height));
        break;
    }
  }
}

int velaFont::LetterCode(char c) const {
  // The cast keeps characters 128 to 255 from becoming negative indices.
  const unsigned char code = static_cast<unsigned char>(c);
  if (letters_[code]) return code;
  return letters_['?'] ? '?' : -1;
}

float velaFont::LineWidth(const char* begin, const char* end) const {
  float width = 0.0f;
  for (const char* p = begin; p < end; ++p) {
    const int code = LetterCode(*p);
    // Tracking is counted before each letter here and after it in DrawText, so the total per
    // letter is the same.
    if (code >= 0) width += tracking_ + pre_[code] + letters_[code]->GetWidth() + post_[code];
  }
  return width;
}

float velaFont::MeasureText(const char* text, bool allLines) const {
  if (!text) return 0.0f;
  const char* const end = text + std::strlen(text);
  float widest = 0.0f;
  for (const char* line = text; line < end;) {
    const char* lineEnd = std::find_if(line, end, IsLineBreak);
    const float width = LineWidth(line, lineEnd);
    // With allLines false, only the text up to the first CR or LF is measured.
    if (!allLines) return width * scale_ * proportion_;
    widest = std::max(widest, width);
    // A run of CR and LF characters is skipped as one separator, so empty lines add nothing.
    line = std::find_if_not(lineEnd, end, IsLineBreak);
  }
  return widest * scale_ * proportion_;
}

void velaFont::DrawText(float x, float y, int align, const char* text) {
  if (!text) return;
  const int horizontal = align & VELATEXT_HORZMASK;
  auto lineStart = [&](const char* line) {
    const float width = MeasureText(line, false);
    if (horizontal == VELATEXT_RIGHT) return x - width;
    // The half width is truncated: a 101-wide line centred at x = 200 starts at 150.
    if (horizontal == VELATEXT_CENTER) return x - std::trunc(width * 0.5f);
    return x;
  };

  float penX = lineStart(text);
  for (const char* p = text; *p; ++p) {
    // Only LF starts a new line here; a CR is looked up as a letter like any other character.
    if (*p == '\n') {
      // The step is truncated to whole units: height 16, scale 1.5 and spacing 1 move y down by
      // 24.
      y += std::trunc(height_ * scale_ * spacing_);
      penX = lineStart(p + 1);
      continue;
    }
    const int code = LetterCode(*p);
    // A character with no letter of its own and no '?' letter is skipped without moving the pen.
    if (code < 0) continue;
    velaSprite& letter = *letters_[code];
    // The pre and post advances are scaled by scale times proportion, like the letter's width,
    // while the letter's height uses scale alone.
    penX += pre_[code] * scale_ * proportion_;
    letter.DrawTransformed(penX, y, rotation_, scale_ * proportion_, scale_);
    penX += (post_[code] + letter.GetWidth() + tracking_) * scale_ * proportion_;
  }
}

void velaFont::DrawFormat(float x, float y, int align, const char* format, ...) {
  if (!format) return;
  char buffer[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  // vsnprintf stops at the buffer size and still ends the text with a NUL, so DrawText always gets
  // a terminated string.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  DrawText(x, y, align, buffer);
}

int velaFont::WrapText(std::string* text, float width) const {
  std::string& s = *text;
  // Measures from the current line's start to the end of each word in turn; once that passes the
  // width, the blank before the word becomes a line break. For "ab cd" where only "ab" fits, the
  // first word ends at the blank at 2, which becomes lastBlank. The second ends at 5, and "ab cd"
  // is too wide, so position 2 becomes '\n', the line restarts at 3 and 2 is returned.
  int lines = 1;
  size_t lineStart = 0, wordStart = 0, lastBlank = 0;
  for (;;) {
    size_t wordEnd = s.find_first_of(" \n", wordStart);
    if (wordEnd == std::string::npos) wordEnd = s.size();
    // The measured width includes the blanks between words, using the font's blank letter if it
    // has one.
    if (LineWidth(s.data() + lineStart, s.data() + wordEnd) * scale_ * proportion_ > width) {
      if (wordStart != lineStart) {
        // The word moves to a line of its own.
        s[lastBlank] = '\n';
        lineStart = lastBlank + 1;
        ++lines;
      } else if (wordEnd < s.size()) {
        // A word too wide on its own keeps its line; the break goes after it (counted below),
        // and none after the text's last word.
        s[wordEnd] = '\n';
      }
    }
    if (wordEnd == s.size()) return lines;
    // A line feed already in the text, or one just put after an overlong word, starts a new line
    // here.
    if (s[wordEnd] == '\n') {
      lineStart = wordEnd + 1;
      ++lines;
    }
    lastBlank = wordEnd;
    wordStart = wordEnd + 1;
  }
}

void velaFont::DrawTextInBox(float x, float y, float w, float h, int align, const char* text) {
  if (!text) return;
  std::string wrapped(text);
  const int lines = WrapText(&wrapped, w);

  const int horizontal = align & VELATEXT_HORZMASK;
  if (horizontal == VELATEXT_RIGHT) {
    // DrawText aligns each line against x, so for right or centred text x is moved to the box's
    // right edge or middle.
    x += w;
  } else if (horizontal == VELATEXT_CENTER) {
    x += std::trunc(w * 0.5f);
  }
  // This is the space left below the block of wrapped lines. It is negative when they do not fit,
  // which moves bottom and middle aligned text upwards.
  const float free = h - spacing_ * height_ * scale_ * lines;
  const int vertical = align & VELATEXT_VERTMASK;
  if (vertical == VELATEXT_BOTTOM) {
    y += free;
  } else if (vertical == VELATEXT_MIDDLE) {
    y += std::trunc(free * 0.5f);
  }
  DrawText(x, y, align, wrapped.c_str());
}

void velaFont::DrawFormatInBox(float x, float y, float w, float h, int align, const char* format, ...) {
  if (!format) return;
  char buffer[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  DrawTextInBox(x, y, w, h, align, buffer);
}

void velaFont::SetTextColor(uint32_t color) {
  // Kept for GetTextColor and written into the four vertex colours of each letter.
  color_ = color;
  for (auto& letter : letters_)
    if (letter) letter->SetVertexColor(color);
}

void velaFont::SetDepth(float z) {
  z_ = z;
  for (auto& letter : letters_)
    if (letter) letter->SetZ(z);
}

void velaFont::SetLetterBlend(int mode) {
  blend_ = mode;
  for (auto& letter : letters_)
    if (letter) letter->SetBlendMode(mode);
}
