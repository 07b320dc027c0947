/*
 * Extends the sprite entity for scripts with a colour of its own, applied through DrawTinted,
 * while hot spot and texture rectangle calls go straight to the sprite.
 */
#include "scene/CSpriteExEntity.h"

#include "engine/Drawing/velaSprite.h"
#include "scene/ColorString.h"
#include "scene/EntityManager.h"

namespace Tamberin {

CSpriteExEntity::CSpriteExEntity() = default;
CSpriteExEntity::~CSpriteExEntity() = default;

void CSpriteExEntity::Render() {
  velaSprite* sprite = GetSprite();
  // Unlike the base Render, a hidden entity draws nothing here.
  if (!sprite || !IsVisible()) return;
  // Only the first corner's colour is saved, and it goes back into all four.
  const uint32_t remembered = sprite->GetColor(0);
  OrrinFramework::DrawTinted(*this, *sprite, drawColor_);
  sprite->SetVertexColor(remembered);
}

void CSpriteExEntity::SetColor(const std::string& color) { drawColor_ = ParseColorString(color); }

void CSpriteExEntity::SetHotSpot(float x, float y) {
  if (velaSprite* sprite = GetSprite()) sprite->SetHotSpot(x, y);
}

velaRect CSpriteExEntity::GetTextureRect() const {
  const velaSprite* sprite = GetSprite();
  if (!sprite) return velaRect();
  // Position and size, not corners, in a rectangle whose empty flag stays set.
  velaRect rect;
  sprite->GetTextureRect(&rect.x1, &rect.y1, &rect.x2, &rect.y2);
  return rect;
}

void CSpriteExEntity::SetTextureRect(const velaRect& rect) {
  // The fields go through unchanged, in the same order GetTextureRect fills them.
  if (velaSprite* sprite = GetSprite()) sprite->SetSourceRect(rect.x1, rect.y1, rect.x2, rect.y2);
}

CSpriteExEntity* CreateSpriteEntity() {
  auto* entity = new CSpriteExEntity();
  if (OrrinFramework::EntityManager* manager = entity->GetManager()) manager->Add(entity);
  return entity;
}

}  // namespace Tamberin
