// A GUI control that draws one text with a bitmap font at its screen position, following the
// entity's screen scale, angle and opacity: at a point (rotated), or wrapped into a box. It
// switches to a highlight colour under the mouse, can be clipped, and measures and pages texts.
// The font is shared with every other user, so each operation puts back whatever font settings
// it changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Tamberin/Core/Resources/CResourceManager.h"
#include "gui/CGUIControl.h"
#include "gui/TextPager.h"
#include "scene/CRenderClipper.h"

class velaFont;

namespace OrrinFramework {

class CTextEntity : public CGUIControl, public CRenderClipper {
 public:
  explicit CTextEntity(const std::string& name);

  void Render() override;
  // Unless paused: the highlight colour while over, the normal colour otherwise.
  void OnMouseOver(bool over) override;

  // The font description file of that name, through the resource manager. Also makes the normal,
  // highlight and current colour the font's own.
  void SetFont(const std::string& fontName);
  // Only the normal colour becomes the font's own.
  void SetFontByName(const std::string& fontName);
  Tamberin::CResourceManager::FontPointer GetFont() const { return font_; }
  void SetText(const std::string& text) { text_ = text; }
  const std::string& GetText() const { return text_; }
  void SetTextAlignment(int32_t alignment) { alignment_ = alignment; }
  // Both sizes other than -1 switch drawing into the box.
  void SetBorderSize(float width, float height);
  // Colour strings are "0x" and hexadecimal digits.
  void SetColor(const std::string& color);
  void SetHighlightColor(const std::string& color);
  void SetColorValue(uint32_t color);
  uint32_t GetColor() const { return color_; }
  uint32_t GetCurrentColor() const { return currentColor_; }
  void SetScale(float scale) { scale_ = scale; }
  void SetTracking(float tracking);
  void SetSpacing(float spacing);
  float GetSpacing() const;
  // Relative to the parent's screen position.
  void EnableClipping(float x, float y, float width, float height);

  // The box width in box mode, else the text's widest line.
  float GetWidth() const;
  // The widest line of the text, scaled by the screen scale twice (in the font scale and as a
  // factor); at screen scale 1 it agrees with the other form.
  float GetWidth(const std::string& text) const;
  // Wrapped lines joined by single spaces, one entry per box-high page (at least one line each;
  // no page is empty unless the text is). A word wider than the box gets a line of its own.
  std::vector<std::string> BreakIntoPages(const std::string& text, float width, float height) const;
  // The text in chunks that each fit one box, cut after sentence ends where it can.
  std::vector<std::string> ExplodeText(const std::string& text, float width, float height) const;

 private:
  bool IsBoxMode() const { return boxWidth_ != -1.0f && boxHeight_ != -1.0f; }
  float EffectiveScale(const velaFont& font) const;
  float LineHeight(const velaFont& font) const;
  // Each byte's width as GetWidth (text) measures it, for paging.
  std::array<float, 256> LetterWidths() const;
  TextPager Pager(float width, float height) const;

  // A counted handle: the font outlives whatever else lets go of it.
  Tamberin::CResourceManager::FontPointer font_;
  std::string text_;
  int32_t alignment_ = 2;
  float boxWidth_ = -1.0f;
  float boxHeight_ = -1.0f;
  uint32_t color_ = 0xFFFFFFFF;
  uint32_t highlightColor_ = 0xFFFFFFFF;
  uint32_t currentColor_ = 0xFFFFFFFF;
  float tracking_ = 0.0f;
  float spacing_ = 1.0f;
  bool trackingSet_ = false;
  bool spacingSet_ = false;
  float scale_ = 1.0f;
  int32_t blendMode_ = 2;
};

// Both register the entity with the manager; it draws in white until a colour is set.
CTextEntity* CreateTextEntity(const std::string& fontName, const std::string& key);
CTextEntity* CreateTextEntityWOLocalization(const std::string& fontName, const std::string& text);

}  // namespace OrrinFramework
