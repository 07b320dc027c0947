#include "gui/CTextEntity.h"

#include <algorithm>
#include <cmath>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "Tamberin/Core/Utils/StringUtils.h"
#include "engine/Drawing/velaFont.h"
#include "scene/EntityManager.h"

namespace OrrinFramework {

namespace {

// Puts back every setting of a shared font when the drawing or measuring is done.
class SavedFont {
 public:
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
  SavedFont(const SavedFont&) = delete;
  SavedFont& operator=(const SavedFont&) = delete;

 private:
  velaFont* font_;
  float scale_, rotation_, tracking_, spacing_;
  uint32_t color_;
  int blend_;
};

Tamberin::CResourceManager::FontPointer FetchFont(const std::string& name) {
  return Tamberin::CResourceManager::GetInstance().GetFont(name, true);
}

std::string Join(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end) {
  std::string joined;
  for (auto it = begin; it != end; ++it) joined += (it == begin ? "" : " ") + *it;
  return joined;
}

CTextEntity* Register(CTextEntity* entity) {
  if (EntityManager* manager = entity->GetManager()) manager->Add(entity);
  return entity;
}

}  // namespace

CTextEntity::CTextEntity(const std::string& name) { SetName(name); }

void CTextEntity::SetFont(const std::string& fontName) {
  font_ = FetchFont(fontName);
  if (velaFont* font = font_.Get()) color_ = highlightColor_ = currentColor_ = font->GetTextColor();
}

void CTextEntity::SetFontByName(const std::string& fontName) {
  font_ = FetchFont(fontName);
  if (velaFont* font = font_.Get()) color_ = font->GetTextColor();
}

void CTextEntity::SetBorderSize(float width, float height) {
  boxWidth_ = width;
  boxHeight_ = height;
}

void CTextEntity::SetColor(const std::string& color) { SetColorValue(Tamberin::HexStringToInt(color)); }

void CTextEntity::SetHighlightColor(const std::string& color) { highlightColor_ = Tamberin::HexStringToInt(color); }

void CTextEntity::SetColorValue(uint32_t color) { color_ = currentColor_ = color; }

void CTextEntity::SetTracking(float tracking) {
  tracking_ = tracking;
  trackingSet_ = true;
}

void CTextEntity::SetSpacing(float spacing) {
  spacing_ = spacing;
  spacingSet_ = true;
}

float CTextEntity::GetSpacing() const {
  if (spacingSet_) return spacing_;
  const velaFont* font = font_.Get();
  return font ? font->GetSpacing() : 1.0f;
}

void CTextEntity::EnableClipping(float x, float y, float width, float height) {
  const CEntity* parent = GetParent();
  SetClippingRect((parent ? parent->GetScrX() : 0.0f) + x, (parent ? parent->GetScrY() : 0.0f) + y, width, height);
}

void CTextEntity::OnMouseOver(bool over) {
  if (IsPaused()) return;
  currentColor_ = over ? highlightColor_ : color_;
}

float CTextEntity::EffectiveScale(const velaFont& font) const { return font.GetScale() * GetScrScale() * scale_; }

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
  const uint32_t alpha = uint32_t(std::trunc(float(currentColor_ >> 24) * GetScrOpacity()));
  font->SetTextColor((alpha << 24) | (currentColor_ & 0xFFFFFF));
  font->SetLetterBlend(blendMode_);
  if (!ApplyClipping()) return;

  const float lineHeight = font->GetHeight() * scale;
  VELA* vela = GetEngine()->GetVela();
  bool transformed = false;
  if (IsBoxMode()) {
    const float w = GetScrScaleX() * boxWidth_;
    const float h = GetScrScaleY() * boxHeight_;
    float x = GetScrX();
    if (alignment_ & VELATEXT_CENTER) x -= w / 2.0f;
    font->DrawTextInBox(x, GetScrY() - lineHeight / 2.0f, w, h, alignment_, text_.c_str());
  } else {
    float x = GetScrX();
    float y = GetScrY();
    if (GetScrAngle() != 0.0f) {
      vela->Gfx_SetViewTransform(0, 0, x, y, -GetScrAngle(), 1, 1);
      transformed = true;
      x = y = 0.0f;
    }
    if ((alignment_ & VELATEXT_VERTMASK) == VELATEXT_MIDDLE) {
      const float lines = float(1 + std::count(text_.begin(), text_.end(), '\n'));
      y -= lineHeight * lines / 2.0f;
    } else {
      y -= lineHeight / 2.0f;
    }
    font->DrawText(x, y, alignment_, text_.c_str());
  }
  if (IsClippingEnabled()) ResetScreenClipping();
  if (transformed) vela->Gfx_SetViewTransform(0, 0, 0, 0, 0, 0, 0);
}

float CTextEntity::GetWidth() const {
  velaFont* font = font_.Get();
  if (!font) return 0.0f;
  if (IsBoxMode()) return boxWidth_;
  SavedFont saved(font);
  font->SetScale(EffectiveScale(*font));
  font->SetRotation(GetScrAngle());
  if (trackingSet_) font->SetTracking(tracking_);
  return font->MeasureText(text_.c_str(), true);
}

float CTextEntity::GetWidth(const std::string& text) const {
  velaFont* font = font_.Get();
  if (!font) return 0.0f;
  SavedFont saved(font);
  font->SetScale(EffectiveScale(*font));
  font->SetRotation(GetScrAngle());
  return GetScrScale() * font->MeasureText(text.c_str(), true);
}

std::vector<std::string> CTextEntity::BreakIntoPages(const std::string& text, float width, float height) const {
  const std::vector<std::string> words = Tamberin::ExplodeString(" ", text);
  const velaFont* font = font_.Get();
  const float lineHeight = font ? LineHeight(*font) : 0.0f;
  std::vector<std::string> pages;
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < words.size()) {
    std::string line;
    while (i < words.size() && GetWidth(line + " " + words[i]) < width) {
      line += (line.empty() ? "" : " ") + words[i];
      ++i;
    }
    // A word that never fits would stop the walk: it gets the line to itself.
    if (line.empty() && i < words.size()) line = words[i++];
    if (height <= lineHeight * float(lines.size())) {
      pages.push_back(Join(lines.begin(), lines.end()));
      lines.clear();
    }
    lines.push_back(line);
  }
  pages.push_back(Join(lines.begin(), lines.end()));
  return pages;
}

std::vector<std::string> CTextEntity::ExplodeText(const std::string& text, float width, float height) const {
  const std::vector<std::string> pieces = Tamberin::SplitBySeparators(text, {".", "!", "?", "..."});
  std::vector<std::string> chunks;
  std::string chunk;
  size_t i = 0;
  while (i < pieces.size()) {
    const std::vector<std::string> pages = BreakIntoPages(chunk + pieces[i], width, height);
    if (pages.size() < 2) {
      chunk += pieces[i++];
    } else if (chunk.empty()) {
      // The piece alone overflows: its full pages are chunks, only the last one is carried on.
      chunks.insert(chunks.end(), pages.begin(), pages.end() - 1);
      chunk = pages.back();
      ++i;
    } else {
      chunks.push_back(chunk);
      chunk.clear();
    }
  }
  if (!chunk.empty()) {
    const std::vector<std::string> pages = BreakIntoPages(chunk, width, height);
    chunks.insert(chunks.end(), pages.begin(), pages.end());
  }
  return chunks;
}

CTextEntity* CreateTextEntity(const std::string& fontName, const std::string& key) {
  return CreateTextEntityWOLocalization(fontName, Tamberin::CStringTable::Instance().GetString(key));
}

CTextEntity* CreateTextEntityWOLocalization(const std::string& fontName, const std::string& text) {
  auto* entity = new CTextEntity("");
  entity->SetFontByName(fontName);
  entity->SetText(text);
  return Register(entity);
}

}  // namespace OrrinFramework
