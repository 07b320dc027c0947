/*
 * Owns one emitter per entity, replaced whole by LoadSystem; Update fires it once on the first
 * frame with an emitter, then advances it while visible, and Render places it at the scaled screen
 * position before drawing.
 */
#include "scene/CParticleSystemEntity.h"

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "engine/Resources/ResDrawDescriptors.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "scene/EntityManager.h"

namespace OrrinFramework {

CParticleSystemEntity::CParticleSystemEntity() = default;

CParticleSystemEntity::~CParticleSystemEntity() = default;

void CParticleSystemEntity::LoadSystem(const std::string& file, std::shared_ptr<velaSprite> sprite) {
  // The old emitter goes before the new one reads its file.
  system_.reset();
  // Script handles watching the old emitter stop resolving here, before the new one can be handed
  // out.
  systemLife_.Renew();
  system_ = std::make_unique<velaParticleSystem>(Tamberin::EngineName(file), std::move(sprite));
}

void CParticleSystemEntity::SetGeneration(bool on) {
  if (system_) {
    if (on)
      system_->Fire();
    else
      system_->Stop(false);
  }
  // Set even with no emitter, so a later first update never fires it on its own.
  started_ = true;
}

void CParticleSystemEntity::Update(float dt) {
  if (!started_) {
    if (!system_) return;
    started_ = true;
    system_->Stop(false);
    system_->Fire();
    return;
  }
  if (!system_ || !IsVisible()) return;
  if (!affectedByEntityAngle_) {
    system_->Advance(dt);
    return;
  }
  const float direction = system_->info.fDirection;
  // The screen angle is added for this advance only and taken back, so scripts read their own
  // direction and the angle never piles up: direction 1.0 with angle 0.5 advances at 1.5 and reads
  // 1.0 again.
  system_->info.fDirection = direction + GetScrAngle();
  system_->Advance(dt);
  system_->info.fDirection = direction;
}

void CParticleSystemEntity::Render() {
  if (!system_) return;
  const float scale = GetScrScale();
  system_->SetEmitterPos(GetScrX() * scale, GetScrY() * scale);
  if (system_->GetParticlesAlive() == 0) return;
  // Without the opacity flag the emitter draws even while the entity is hidden.
  if (!affectedByOpacity_)
    system_->Draw();
  else if (IsVisible())
    system_->DrawWithOpacity(GetScrOpacity());
}

CParticleSystemEntity* CreateParticleSystemEntity(const std::string& file, const std::string& spriteName) {
  auto* entity = new CParticleSystemEntity();
  std::shared_ptr<velaSprite> sprite;
  CEngine* engine = entity->GetEngine();
  velaResourceCatalog* catalog = engine ? engine->GetResourceCatalog() : nullptr;
  if (catalog && Tamberin::IsEngineName(spriteName)) {
    if (auto* descriptor = dynamic_cast<RSprite*>(catalog->FindDescriptor(RES_SPRITE, spriteName.c_str())))
      sprite = descriptor->GetShared(catalog);
  }
  entity->LoadSystem(file, std::move(sprite));
  if (EntityManager* manager = entity->GetManager()) manager->Add(entity);
  return entity;
}

}  // namespace OrrinFramework
