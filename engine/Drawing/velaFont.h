// Text drawn with one sprite per character code (cp1252), cut from a texture according to a
// "[VELAFONT]" description. Missing letters are drawn as '?'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Interface/velaEngineRef.h"
#include "engine/Drawing/velaSprite.h"

// Alignment bits: horizontal for every drawing operation, vertical for boxes.
enum velaTextAlign {
  VELATEXT_LEFT = 0,
  VELATEXT_RIGHT = 1,
  VELATEXT_CENTER = 2,
  VELATEXT_HORZMASK = 0x3,
  VELATEXT_TOP = 0,
  VELATEXT_BOTTOM = 4,
  VELATEXT_MIDDLE = 8,
  VELATEXT_VERTMASK = 0xC,
};

class velaFont {
 public:
  // A missing or malformed description leaves a font that draws nothing, or only the letters
  // read before the fault.
  explicit velaFont(const char* fileName, bool mipmaps = false);
  // The built-in "SystemFont" on a texture holding its image; the font takes the texture over.
  explicit velaFont(velaTexture texture);
  ~velaFont();
  velaFont(const velaFont&) = delete;
  velaFont& operator=(const velaFont&) = delete;

  // Line feeds start new lines; each line is aligned on its own.
  void DrawText(float x, float y, int align, const char* text);
  // Output beyond 1,023 characters is cut.
  void DrawFormat(float x, float y, int align, const char* format, ...) __attribute__((format(printf, 5, 6)));
  // Breaks lines at blanks to fit the width, then places the block in the box.
  void DrawTextInBox(float x, float y, float w, float h, int align, const char* text);
  void DrawFormatInBox(float x, float y, float w, float h, int align, const char* format, ...)
      __attribute__((format(printf, 7, 8)));
  // The first line's width, or the widest line's; CR and LF both separate lines.
  float MeasureText(const char* text, bool allLines) const;

  // These three apply to every letter at once.
  void SetTextColor(uint32_t color);
  void SetDepth(float z);
  void SetLetterBlend(int mode);
  uint32_t GetTextColor() const { return color_; }
  float GetDepth() const { return z_; }
  int GetLetterBlend() const { return blend_; }

  // Read at the next draw.
  void SetScale(float scale) { scale_ = scale; }
  void SetProportion(float proportion) { proportion_ = proportion; }
  void SetRotation(float rotation) { rotation_ = rotation; }
  void SetTracking(float tracking) { tracking_ = tracking; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  float GetScale() const { return scale_; }
  float GetProportion() const { return proportion_; }
  float GetRotation() const { return rotation_; }
  float GetTracking() const { return tracking_; }
  float GetSpacing() const { return spacing_; }
  // The tallest letter.
  float GetHeight() const { return height_; }

 private:
  void Load(const char* text, size_t size, const std::string& name, bool mipmaps);
  // The code drawn for a character, or -1 when neither it nor '?' has a letter.
  int LetterCode(char c) const;
  // Unscaled sum of the letters' advances over [begin, end).
  float LineWidth(const char* begin, const char* end) const;
  // Breaks the text for the width in place; returns the number of lines.
  int WrapText(std::string* text, float width) const;

  velaEngineRef vela_;
  velaTexture texture_ = 0;
  std::unique_ptr<velaSprite> letters_[256];
  float pre_[256] = {};
  float post_[256] = {};
  float height_ = 0.0f;
  float scale_ = 1.0f;
  float proportion_ = 1.0f;
  float rotation_ = 0.0f;
  float tracking_ = 0.0f;
  float spacing_ = 1.0f;
  uint32_t color_ = 0xFFFFFFFF;
  float z_ = 0.5f;
  int blend_ = BLEND_DEFAULT;
};
