/*
 * Draws and measures a text entity with a font shared through the resource manager. Each call sets
 * the font's scale, tracking, spacing, colour and blend for this entity, and a SavedFont puts them
 * back on scope exit, so the next user of the font finds it unchanged. Text is drawn either in a
 * box or from a point, with optional rotation and vertical centring. Per-letter widths feed a
 * TextPager that splits text into pages or sentence chunks. The factories set the font and text
 * and register the entity.
 */
#include "gui/CTextEntity.h"

#include <algorithm>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "Tamberin/Core/Utils/StringUtils.h"
#include "engine/Drawing/velaFont.h"
#include "scene/AlphaByte.h"
#include "scene/EntityManager.h"

namespace OrrinFramework {

namespace {

// Puts back every setting of a shared font when the drawing or measuring is done.
class SavedFont {
 public:
  // This holds every setting that Render and the measuring calls change, rotation included, though
  // Render never sets it.
  explicit SavedFont(velaFont* font)
      : font_(font),
        scale_(font->GetScale()),
        rotation_(font->GetRotation()),
        tracking_(font->GetTracking()),
        spacing_(font->GetSpacing()),
        color_(font->GetTextColor()),
        blend_(font->GetLetterBlend()) {}
  ~SavedFont() {
    font_->SetScale(scale_);
    font_->SetRotation(rotation_);
    font_->SetTracking(tracking_);
    font_->SetSpacing(spacing_);
    font_->SetTextColor(color_);
    font_->SetLetterBlend(blend_);
  }
  // Not copyable, so each saved state is restored only once.
  SavedFont(const SavedFont&) = delete;
  SavedFont& operator=(const SavedFont&) = delete;

 private:
  velaFont* font_;
  float scale_, rotation_, tracking_, spacing_;
  uint32_t color_;
  int blend_;
};

// The font stops at a zero byte, which draws nothing: the letters after it are drawn as well.
std::string Drawable(const std::string& text) {
  std::string drawable = text;
  // For example, "ab" + zero byte + "c" becomes "abc".
  drawable.erase(std::remove(drawable.begin(), drawable.end(), '\0'), drawable.end());
  return drawable;
}

Tamberin::CResourceManager::FontPointer FetchFont(const std::string& name) {
  return Tamberin::CResourceManager::GetInstance().GetFont(name, true);
}

CTextEntity* Register(CTextEntity* entity) {
  // Without a manager the entity is returned unregistered.
  if (EntityManager* manager = entity->GetManager()) manager->Add(entity);
  return entity;
}

}  // namespace

CTextEntity::CTextEntity(const std::string& name) { SetName(name); }

void CTextEntity::SetFont(const std::string& fontName) {
  font_ = FetchFont(fontName);
  // All three colours are taken from the font, so any earlier highlight colour is lost.
  if (velaFont* font = font_.Get()) color_ = highlightColor_ = currentColor_ = font->GetTextColor();
}

void CTextEntity::SetFontByName(const std::string& fontName) {
  font_ = FetchFont(fontName);
  // Only the base colour changes. The highlight and current colours stay, and Render draws in the
  // current one until SetColor or a mouse-over changes it.
  if (velaFont* font = font_.Get()) color_ = font->GetTextColor();
}

void CTextEntity::SetBorderSize(float width, float height) {
  boxWidth_ = width;
  boxHeight_ = height;
}

// The current colour is set too, so the change shows at once. A highlight colour only shows on the
// next mouse-over.
void CTextEntity::SetColor(const std::string& color) { SetColorValue(Tamberin::HexStringToInt(color)); }

void CTextEntity::SetHighlightColor(const std::string& color) { highlightColor_ = Tamberin::HexStringToInt(color); }

void CTextEntity::SetColorValue(uint32_t color) { color_ = currentColor_ = color; }

void CTextEntity::SetTracking(float tracking) {
  tracking_ = tracking;
  // Only with this flag does Render override the font's own tracking.
  trackingSet_ = true;
}

void CTextEntity::SetSpacing(float spacing) {
  spacing_ = spacing;
  spacingSet_ = true;
}

float CTextEntity::GetSpacing() const {
  if (spacingSet_) return spacing_;
  const velaFont* font = font_.Get();
  // This is 1 when no spacing was set and there is no font.
  return font ? font->GetSpacing() : 1.0f;
}

void CTextEntity::EnableClipping(float x, float y, float width, float height) {
  const CEntity* parent = GetParent();
  // The rectangle is relative to the parent's screen position: a parent at 100,50 with x 10 and y
  // 5 puts it at 110,55. Width and height are not scaled.
  SetClippingRect((parent ? parent->GetScrX() : 0.0f) + x, (parent ? parent->GetScrY() : 0.0f) + y, width, height);
}

void CTextEntity::OnMouseOver(bool over) {
  // A paused entity keeps its colour.
  if (IsPaused()) return;
  currentColor_ = over ? highlightColor_ : color_;
}

// The three factors multiply: font 0.5, screen 2 and own 1.5 give 1.5.
float CTextEntity::EffectiveScale(const velaFont& font) const { return font.GetScale() * GetScrScale() * scale_; }

// This includes the font's spacing; the line height in Render uses only height times scale.
float CTextEntity::LineHeight(const velaFont& font) const {
  return GetScrScale() * (font.GetScale() * font.GetHeight() * font.GetSpacing()) * scale_;
}

void CTextEntity::Render() {
  velaFont* font = font_.Get();
  if (text_.empty() || !font) return;
  SavedFont saved(font);
  const float scale = EffectiveScale(*font);
  font->SetScale(scale);
  if (trackingSet_) font->SetTracking(tracking_);
  if (spacingSet_) font->SetSpacing(spacing_);
  // Only the alpha is faded: colour alpha 128 at opacity 0.5 gives AlphaByte(64), and the RGB
  // stays.
  const uint32_t alpha = AlphaByte(float(currentColor_ >> 24) * GetScrOpacity());
  font->SetTextColor((alpha << 24) | (currentColor_ & 0xFFFFFF));
  font->SetLetterBlend(blendMode_);
  // On failure nothing is drawn, and SavedFont still restores the font.
  if (!ApplyClipping()) return;

  const float lineHeight = font->GetHeight() * scale;
  VELA* vela = GetEngine()->GetVela();
  bool transformed = false;
  if (IsBoxMode()) {
    const float w = GetScrScaleX() * boxWidth_;
    const float h = GetScrScaleY() * boxHeight_;
    float x = GetScrX();
    // A centred box is shifted left by half its width, so w 200 starts it at x-100.
    if (alignment_ & VELATEXT_CENTER) x -= w / 2.0f;
    font->DrawTextInBox(x, GetScrY() - lineHeight / 2.0f, w, h, alignment_, Drawable(text_).c_str());
  } else {
    float x = GetScrX();
    float y = GetScrY();
    // A rotated entity moves the view origin to its point and rotates by the negated angle, then
    // draws at 0,0. The transform is reset at the end.
    if (GetScrAngle() != 0.0f) {
      vela->Gfx_SetViewTransform(0, 0, x, y, -GetScrAngle(), 1, 1);
      transformed = true;
      x = y = 0.0f;
    }
    if ((alignment_ & VELATEXT_VERTMASK) == VELATEXT_MIDDLE) {
      // "a\nb\nc" counts 3 lines; with line height 20, y moves up 30 to centre the block.
      const float lines = float(1 + std::count(text_.begin(), text_.end(), '\n'));
      y -= lineHeight * lines / 2.0f;
    } else {
      y -= lineHeight / 2.0f;
    }
    font->DrawText(x, y, alignment_, Drawable(text_).c_str());
  }
  // Clipping is reset only when it was enabled; the rotation transform is reset after it.
  if (IsClippingEnabled()) ResetScreenClipping();
  if (transformed) vela->Gfx_SetViewTransform(0, 0, 0, 0, 0, 0, 0);
}

float CTextEntity::GetWidth() const {
  velaFont* font = font_.Get();
  if (!font) return 0.0f;
  // Box mode reports the box width as set, without measuring the text.
  if (IsBoxMode()) return boxWidth_;
  SavedFont saved(font);
  font->SetScale(EffectiveScale(*font));
  font->SetRotation(GetScrAngle());
  if (trackingSet_) font->SetTracking(tracking_);
  return font->MeasureText(Drawable(text_).c_str(), true);
}

float CTextEntity::GetWidth(const std::string& text) const {
  velaFont* font = font_.Get();
  if (!font) return 0.0f;
  SavedFont saved(font);
  font->SetScale(EffectiveScale(*font));
  font->SetRotation(GetScrAngle());
  // Unlike the no-argument form, this ignores box mode and the entity's tracking.
  return GetScrScale() * font->MeasureText(Drawable(text).c_str(), true);
}

std::array<float, 256> CTextEntity::LetterWidths() const {
  std::array<float, 256> widths{};
  velaFont* font = font_.Get();
  if (!font) return widths;
  // As GetWidth (text) measures, a letter at a time.
  SavedFont saved(font);
  font->SetScale(EffectiveScale(*font));
  font->SetRotation(GetScrAngle());
  const float screenScale = GetScrScale();
  // This starts at 1, so byte 0 keeps width 0, matching Drawable, which removes it.
  for (size_t c = 1; c < widths.size(); ++c) {
    const char letter[] = {char(c), '\0'};
    widths[c] = screenScale * font->MeasureText(letter, true);
  }
  return widths;
}

TextPager CTextEntity::Pager(float width, float height) const {
  const velaFont* font = font_.Get();
  // With no font the pager gets a line height of 0.
  return TextPager(LetterWidths(), width, height, font ? LineHeight(*font) : 0.0f);
}

std::vector<std::string> CTextEntity::BreakIntoPages(const std::string& text, float width, float height) const {
  return Pager(width, height).Pages(text);
}

std::vector<std::string> CTextEntity::ExplodeText(const std::string& text, float width, float height) const {
  // The text is cut after each separator, and the sentence pieces are then grouped into chunks
  // that fit the area.
  return Pager(width, height).Chunks(Tamberin::SplitBySeparators(text, {".", "!", "?", "..."}));
}

CTextEntity* CreateTextEntity(const std::string& fontName, const std::string& key) {
  // The key is looked up in the string table, and the result is used as plain text.
  return CreateTextEntityWOLocalization(fontName, Tamberin::CStringTable::Instance().GetString(key));
}

CTextEntity* CreateTextEntityWOLocalization(const std::string& fontName, const std::string& text) {
  auto* entity = new CTextEntity("");
  // This takes only the font's base colour, as SetFontByName does.
  entity->SetFontByName(fontName);
  entity->SetText(text);
  return Register(entity);
}

}  // namespace OrrinFramework
