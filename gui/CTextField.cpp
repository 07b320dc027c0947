/*
 * Update reads the engine's last typed character once per frame and filters it through Accepts and
 * the length limit. It edits the text only through SetText, so each change posts "TextChanged",
 * and it advances the cursor blink. Render takes the font named by the "Font name" attribute,
 * applies opacity, screen scale and any tracking for one draw, and centres the text in the
 * control.
 */
#include "gui/CTextField.h"

#include <cmath>
#include <cstring>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Notifications/CNotificationCenter.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "engine/Drawing/velaFont.h"
#include "scene/EntityManager.h"

namespace OrrinFramework {

namespace {

constexpr int kEscape = 27;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;

bool IsLatinOrDigit(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool IsEuropean(unsigned char c) {
  return c == 0xE4 || c == 0xE5 || c == 0xF6 || c == 0xC4 || c == 0xC5 || c == 0xD6;
}

// The Russian alphabet without yo in code page 1251.
bool IsCyrillic(unsigned char c) { return c >= 0xC0; }

// strchr also matches its string's terminating null, hence the c != 0 test.
bool IsSeparator(unsigned char c) { return c != 0 && std::strchr("()-[]_ .", c) != nullptr; }

// Puts back the settings the field changes on the shared font.
class SavedFontLook {
 public:
  // The destructor writes all three values back, so every return path of Render leaves the shared
  // font as it found it.
  explicit SavedFontLook(velaFont* font)
      : font_(font), color_(font->GetTextColor()), scale_(font->GetScale()), tracking_(font->GetTracking()) {}
  ~SavedFontLook() {
    font_->SetScale(scale_);
    font_->SetTracking(tracking_);
    font_->SetTextColor(color_);
  }
  SavedFontLook(const SavedFontLook&) = delete;
  SavedFontLook& operator=(const SavedFontLook&) = delete;

 private:
  velaFont* font_;
  uint32_t color_;
  float scale_, tracking_;
};

}  // namespace

CTextField::CTextField() = default;
CTextField::~CTextField() = default;

void CTextField::OnLeftMouseButton(bool) {}

// With Cyrillic on, all six European bytes pass too, since each is 0xC0 or above.
bool CTextField::Accepts(unsigned char c) const {
  return IsLatinOrDigit(c) || (acceptsEuropean_ && IsEuropean(c)) || (acceptsCyrillic_ && IsCyrillic(c)) ||
         (acceptsSeparators_ && IsSeparator(c));
}

void CTextField::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Tamberin::CNotificationCenter::Instance()->PostNotification("TextChanged", this);
}

void CTextField::SetTracking(float tracking) {
  // Null until first set; while it is null, Render keeps the font's own tracking.
  if (!tracking_) tracking_ = std::make_unique<float>();
  *tracking_ = tracking;
}

void CTextField::Update(float dt) {
  CGUIControl::Update(dt);
  if (!editable_) return;
  CEngine* engine = GetEngine();
  if (!engine) return;
  const int c = engine->GetVela()->Input_LastChar();
  const std::string old = text_;
  switch (c) {
    case 0:
    case kEscape:
      break;
    case kBackspace:
      if (!text_.empty()) SetText(text_.substr(0, text_.size() - 1));
      break;
    case kEnter:
      PerformAction();
      break;
    default:
      // Only bytes 1 to 255 qualify, and only while the text is under a non-negative maxLength_:
      // at maxLength_ 3, "abc" takes nothing more.
      if (c > 0 && c < 256 && (maxLength_ < 0 || int64_t(text_.size()) < maxLength_) && Accepts(static_cast<unsigned char>(c)))
        SetText(text_ + char(c));
      break;
  }
  if (text_ != old)
    blinkTime_ = 0.01f;
  else
    blinkTime_ += dt;
  // With blinkPeriod_ 1.2, time 0.5 gives trunc(0.83) = 0, on; 0.7 gives 1, off; 1.3 gives 2, on
  // again, so the cursor shows for 0.6 s and hides for 0.6 s. The reset to 0.01 on a change
  // therefore shows the cursor at once.
  cursorOn_ = int64_t(std::trunc(2.0f * blinkTime_ / blinkPeriod_)) % 2 == 0;
}

void CTextField::Render() {
  std::string fontName;
  // A missing attribute draws nothing, silently; a non-string one is logged once and draws
  // nothing.
  if (const Attribute* attribute = GetAttribute("Font name")) {
    if (const std::string* name = std::get_if<std::string>(attribute)) {
      fontName = *name;
    } else {
      if (!fontNameReported_)
        Tamberin::CGameLog::Instance().Error("Text field \"" + GetName() +
                                             "\": the attribute \"Font name\" does not hold a string.");
      fontNameReported_ = true;
      return;
    }
  }
  if (fontName.empty()) return;
  const Tamberin::CResourceManager::FontPointer handle = Tamberin::CResourceManager::GetInstance().GetFont(fontName, true);
  velaFont* font = handle.Get();
  if (!font) return;

  // Declared after handle, so it is destroyed first and restores the font while the handle still
  // holds it.
  SavedFontLook saved(font);
  const uint32_t color = font->GetTextColor();
  // Alpha 0xFF at opacity 0.5 gives trunc(127.5) = 127; the colour bytes stay as they are.
  const uint32_t alpha = uint32_t(std::trunc(float(color >> 24) * GetScrOpacity()));
  font->SetTextColor((alpha << 24) | (color & 0xFFFFFF));
  if (tracking_) font->SetTracking(*tracking_);
  font->SetScale(font->GetScale() * GetScrScale());

  const float centreX = GetLeft() + GetWidth() / 2.0f;
  const float y = GetTop() + GetHeight() / 2.0f - font->GetHeight() * font->GetScale() / 2.0f;
  // The text is never a format: a '%' in it is drawn as it stands.
  if (!editable_) {
    font->DrawText(centreX, y, VELATEXT_CENTER, text_.c_str());
    return;
  }
  // Measured without the cursor bar, so the bar's blinking never shifts the text.
  const float width = font->MeasureText(text_.c_str(), true);
  const float offset = std::trunc(GetScrScale() * width / 2.0f);
  const std::string shown = cursorOn_ ? text_ + "|" : text_;
  font->DrawText(centreX - offset, y, VELATEXT_LEFT, shown.c_str());
}

CTextField* CreateTextField() {
  auto* field = new CTextField();
  if (EntityManager* manager = field->GetManager()) manager->Add(field);
  return field;
}

}  // namespace OrrinFramework
