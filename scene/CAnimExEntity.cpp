/*
 * Script-facing entity over CAnimEntity: SetAnimRef shares a named animation from the engine's
 * resource catalog, and the other setters forward to the current animation. Position and scale go
 * to the entity itself, so they work without an animation.
 */
#include "scene/CAnimExEntity.h"

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "scene/ColorString.h"
#include "scene/EntityManager.h"

namespace Tamberin {

CAnimExEntity::CAnimExEntity() = default;
CAnimExEntity::~CAnimExEntity() = default;

void CAnimExEntity::SetAnimRef(const std::string& name) {
  OrrinFramework::CEngine* engine = GetEngine();
  velaResourceCatalog* catalog = engine ? engine->GetResourceCatalog() : nullptr;
  // A lookup needs an engine, its catalog and a name IsEngineName accepts; any missing piece is
  // treated like an unknown name, which keeps the current animation.
  std::shared_ptr<velaAnimation> animation =
      catalog && IsEngineName(name) ? catalog->ShareAnimation(name.c_str()) : nullptr;
  if (!animation) {
    CGameLog::Instance().Warning("SetAnimRef: no animation \"" + name + "\"");
    return;
  }
  ShareAnimation(std::move(animation));
}

void CAnimExEntity::SetHotSpot(float x, float y) {
  if (velaAnimation* animation = GetAnimation()) animation->SetHotSpot(x, y);
}

void CAnimExEntity::Play() {
  if (velaAnimation* animation = GetAnimation()) animation->Play();
}

void CAnimExEntity::SetFrame(int frame) {
  if (velaAnimation* animation = GetAnimation()) animation->SetFrame(frame);
}

void CAnimExEntity::SetFlip(bool x, bool y, bool hotSpot) {
  if (velaAnimation* animation = GetAnimation()) animation->SetFlip(x, y, hotSpot);
}

void CAnimExEntity::SetScaleXY(float x, float y) {
  SetScaleX(x);
  SetScaleY(y);
}

// Render tints with the drawing colour and then writes the restore colour back into the corners,
// so the corner colour set here lasts only until the next draw.
void CAnimExEntity::SetColor(const std::string& color) {
  velaAnimation* animation = GetAnimation();
  if (!animation) return;
  const uint32_t value = ParseColorString(color);
  animation->SetVertexColor(value);
  SetDrawColor(value);
}

void CAnimExEntity::SetBlendMode(int mode) {
  if (velaAnimation* animation = GetAnimation()) animation->SetBlendMode(mode);
}

void CAnimExEntity::SetMode(int mode) {
  if (velaAnimation* animation = GetAnimation()) animation->SetMode(mode);
}

// Without a manager the entity is returned unregistered, and the caller keeps it.
CAnimExEntity* CreateAnimationEntity() {
  auto* entity = new CAnimExEntity();
  if (OrrinFramework::EntityManager* manager = entity->GetManager()) manager->Add(entity);
  return entity;
}

}  // namespace Tamberin
