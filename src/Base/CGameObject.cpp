/*
 * Runs the base update, then, when tracking is on, copies the object's visibility, hidden state
 * and opacity onto its attached particle effect.
 */
#include "src/Base/CGameObject.h"

#include "scene/CParticleSystemEntity.h"

CGameObject::CGameObject(const std::string& name, Tamberin::CAnimation* animation, float x, float y, float z,
                         float angle, float scaleX, float scaleY)
    : CGameObjectBase(name, animation, x, y, z, angle, scaleX, scaleY) {}

CGameObject::~CGameObject() = default;

void CGameObject::Update(float dt) {
  CGameObjectBase::Update(dt);
  OrrinFramework::CParticleSystemEntity* effect = GetParticleSystem();
  // Nothing more happens when tracking is off or no effect is attached.
  if (!trackParticleVisibility_ || !effect) return;
  effect->SetVisible(IsVisible());
  if (IsHidden())
    effect->Hide();
  else
    effect->Show();
  effect->SetOpacity(GetOpacity());
}
