/*
 * Implements the list box on the older GUI base. Items are owned records kept in insertion order,
 * and the selection and the first visible row are plain indexes. The item height comes from the
 * catalog font when that font can be found. A left-button event maps the mouse's vertical offset
 * to a row. Rendering draws each row that fits whole, highlights the selected one and fades both
 * the bar and the text with the screen opacity.
 */
#include "gui/CListboxEntity.h"

#include <cmath>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "engine/Drawing/velaFont.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "engine/Drawing/velaSprite.h"

namespace OrrinFramework {

namespace {

constexpr uint32_t kBarColor = 0x64646464;

// Only a font the catalog declares: a missing one is no file to go looking for.
velaFont* CatalogFont(const CEntity& entity, const std::string& name) {
  CEngine* engine = entity.GetEngine();
  velaResourceCatalog* catalog = engine ? engine->GetResourceCatalog() : nullptr;
  // The name and the catalog's font descriptor are checked before fetching, so a missing font
  // gives null and the caller keeps its defaults.
  if (!catalog || !Tamberin::IsEngineName(name) || !catalog->FindDescriptor(RES_FONT, name.c_str())) return nullptr;
  return catalog->FetchFont(name.c_str());
}

// Half the font height plus 15: a 40-high font gives rows of 35.
float ItemHeightFor(const velaFont& font) { return font.GetHeight() * 0.5f + 15.0f; }

uint32_t WithOpacity(uint32_t color, float opacity) {
  // Scales only the top byte: 0xFFFFFFFF at opacity 0.5 gives 255 × 0.5 = 127.5, truncated to
  // 0x7F, so the result is 0x7FFFFFFF.
  return (uint32_t(std::trunc(float(color >> 24) * opacity)) << 24) | (color & 0xFFFFFF);
}

}  // namespace

CListboxEntity::CListboxEntity(const std::string& name, CListboxListener* listener)
    : listener_(listener), highlight_(std::make_unique<velaSprite>(0, 0.0f, 0.0f, 1.0f, 1.0f)) {
  SetName(name);
  highlight_->SetVertexColor(kBarColor);
  if (const velaFont* font = CatalogFont(*this, fontName_)) itemHeight_ = ItemHeightFor(*font);
}

CListboxEntity::~CListboxEntity() = default;

void CListboxEntity::SetFont(const std::string& name) {
  fontName_ = name;
  if (const velaFont* font = CatalogFont(*this, fontName_)) itemHeight_ = ItemHeightFor(*font);
}

void CListboxEntity::SetSize(float width, float height) {
  // Uses the current screen position; OnPositionChanged later re-centres the rectangle and keeps
  // this size.
  SetRectCorners(GetScrX() - width / 2.0f, GetScrY() - height / 2.0f, GetScrX() + width / 2.0f,
                 GetScrY() + height / 2.0f);
}

void CListboxEntity::AddItem(const std::string& text, int32_t value) {
  if (text.empty()) return;
  auto item = std::make_unique<ListboxItem>();
  item->value = value;
  item->text = text;
  items_.push_back(std::move(item));
}

void CListboxEntity::RemoveItem(int32_t index) {
  if (index < 0 || index >= GetItemCount()) return;
  items_.erase(items_.begin() + index);
  if (selected_ == index) selected_ = -1;
}

void CListboxEntity::Clear() {
  items_.clear();
  selected_ = -1;
}

int32_t CListboxEntity::FindItemByText(const std::string& text) const {
  if (text.empty()) return -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->text == text) return int32_t(i);
  return -1;
}

int32_t CListboxEntity::FindItemByValue(int32_t value) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->value == value) return int32_t(i);
  return -1;
}

ListboxItem* CListboxEntity::GetItem(int32_t index) const {
  return index >= 0 && index < GetItemCount() ? items_[size_t(index)].get() : nullptr;
}

void CListboxEntity::SetSelectedIndex(int32_t index) {
  if (index >= 0 && index < GetItemCount()) selected_ = index;
}

void CListboxEntity::OnLeftMouseButton(bool down) {
  CEngine* engine = GetEngine();
  if (engine && itemHeight_ > 0.0f) {
    // Offset from the rectangle's top, in rows, plus the first visible row: mouse y 100, top 30,
    // rows of 35 and first visible row 2 give trunc(2 + 2) = 4.
    const double row = std::trunc(double(engine->GetMouseY() - GetRect().y1) / itemHeight_ + firstVisible_);
    // Out of the 32-bit range is no row at all.
    if (row >= 0.0 && row < double(GetItemCount())) selected_ = int32_t(row);
  }
  // Only a press notifies the listener, and it does so even when the mouse row lies outside the
  // list.
  if (down && listener_) listener_->OnListboxSelect(GetName(), "11111");
}

void CListboxEntity::Render() {
  if (items_.empty() || itemHeight_ <= 0.0f) return;
  CEngine* engine = GetEngine();
  if (!engine) return;
  velaFont* font = CatalogFont(*this, fontName_);
  if (font) font->SetTextColor(WithOpacity(0xFFFFFFFF, GetScrOpacity()));

  const velaRect& rect = GetRect();
  const float width = rect.x2 - rect.x1;
  const float height = rect.y2 - rect.y1;
  const float sx = GetScrX();
  const float sy = GetScrY();
  // Draws only rows that fit whole: a height of 100 with rows of 35 gives 2.86, so offsets 0 and 1
  // are drawn and offset 2 is not; a negative first visible row draws nothing.
  for (int32_t i = firstVisible_; i >= 0 && i < GetItemCount() && height / itemHeight_ > float(i - firstVisible_ + 1);
       ++i) {
    const float row = float(i - firstVisible_);
    if (i == selected_) {
      highlight_->SetVertexColor(WithOpacity(selectionColor_, GetScrOpacity()));
      highlight_->DrawStretched(sx - width / 2.0f, sy - height / 2.0f + row * itemHeight_, sx + width / 2.0f,
                                sy - height / 2.0f + (row + 1.0f) * itemHeight_);
    }
    // The text sits 4 above the row's top edge and is centred on the screen x.
    if (font) font->DrawText(sx, sy - height / 2.0f - 7.0f + itemHeight_ * row + 3.0f, VELATEXT_CENTER,
                             items_[size_t(i)]->text.c_str());
  }
  // Leaves the catalog's font at opaque white instead of this list's faded colour.
  if (font) font->SetTextColor(0xFFFFFFFF);
}

}  // namespace OrrinFramework
