/*
 * Builds, updates and draws a game object around an animation that only it owns: Hold either takes
 * an unowned animation or copies an owned one, then marks this object as its owner. Update
 * advances the animation only while the object is visible. When the particle effect is still alive
 * and set to follow, Update also places it just above the object in depth, at a random point of
 * the frame. The effect is kept as a raw pointer plus a watch on its lifeline, so an effect
 * destroyed elsewhere reads as none.
 */
#include "scene/CGameObjectBase.h"

#include "Tamberin/Core/App/CEngine.h"
#include "scene/CParticleSystemEntity.h"
#include "scene/DrawFaded.h"
#include "scene/EntityManager.h"
#include "scene/TruncInt32.h"

namespace Tamberin {

namespace {

// The object draws the picture: one that another owner holds (a game object, an element, an
// animation entity) stays its owner's, and the object takes a copy. A script that made the
// animation gives it up here.
CAnimation* Hold(CAnimation* animation, const CGameObjectBase* owner) {
  if (!animation) return nullptr;
  if (animation->GetLifeline().GetOwner()) animation = new CAnimation(*animation);
  animation->GetLifeline().SetOwner(owner);
  return animation;
}

// Installed by the game screens.
CGameObjectBase::DeathHook g_deathHook = nullptr;

}  // namespace

CGameObjectBase::CGameObjectBase(const std::string& name, CAnimation* animation, float x, float y, float z,
                                 float angle, float scaleX, float scaleY)
    : animation_(Hold(animation, this)) {
  SetName(name);
  if (animation_) {
    // Color 0's alpha byte picks the opacity: any nonzero alpha starts the object fully opaque,
    // zero alpha starts it invisible.
    SetOpacity((animation_->GetColor(0) >> 24) != 0 ? 1.0f : 0.0f);
    // Only an animation with a positive speed starts playing by itself.
    if (animation_->GetSpeed() > 0.0f) animation_->Play();
  }
  SetXY(x, y);
  SetZ(z);
  SetAngle(angle);
  SetScaleX(scaleX);
  SetScaleY(scaleY);
}

CGameObjectBase::~CGameObjectBase() {
  // The effect is attached to the parent, not to this object, so it is not torn down with the
  // object unless it is destroyed here.
  ResetParticleSystem();
  if (g_deathHook) g_deathHook(this);
}

void CGameObjectBase::SetDeathHook(DeathHook hook) { g_deathHook = hook; }

void CGameObjectBase::SetAnimation(const CAnimation* animation) {
  // Copies even an unowned animation, so the caller keeps the one it passed.
  animation_.reset(animation ? Hold(new CAnimation(*animation), this) : nullptr);
}

OrrinFramework::CParticleSystemEntity* CGameObjectBase::GetParticleSystem() const {
  return particlesAlive_.expired() ? nullptr : particles_;
}

void CGameObjectBase::AddParticleSystem(const std::string& file, const std::string& spriteName, bool follow) {
  OrrinFramework::CParticleSystemEntity* effect = OrrinFramework::CreateParticleSystemEntity(file, spriteName);
  if (velaParticleSystem* system = effect->GetParticleSystem()) system->Fire();
  effect->SetZ(0.001f);
  // As a sibling, the effect does not take on the object's transform, so Update places it when it
  // follows.
  effect->AttachTo(GetParent());
  particles_ = effect;
  particlesAlive_ = effect->GetLifeline().Watch();
  particlesFollow_ = follow;
}

void CGameObjectBase::ResetParticleSystem() {
  if (OrrinFramework::CParticleSystemEntity* effect = GetParticleSystem()) {
    if (velaParticleSystem* system = effect->GetParticleSystem()) system->Stop(true);
    effect->Destroy();
  }
  particles_ = nullptr;
  particlesAlive_.reset();
  particlesFollow_ = false;
}

void CGameObjectBase::Update(float dt) {
  if (animation_ && IsVisible()) animation_->Advance(dt);
  OrrinFramework::CParticleSystemEntity* effect = GetParticleSystem();
  if (!effect || !particlesFollow_) return;
  effect->SetZ(GetScrZ() + 0.1f);
  float x = GetScrX();
  float y = GetScrY();
  OrrinFramework::CEngine* engine = GetEngine();
  if (animation_ && engine) {
    // A random point of the frame rectangle each frame.
    float hotX = 0.0f, hotY = 0.0f;
    animation_->GetHotSpot(&hotX, &hotY);
    VELA* vela = engine->GetVela();
    using OrrinFramework::TruncInt32;
    // Offsets run from minus the hot spot to the size minus the hot spot: a 32-wide frame with hot
    // spot 16 gives about -16 to 16, then scaled to the screen.
    const int dx = vela->Random_NextInt(TruncInt32(-hotX), TruncInt32(animation_->GetWidth() - hotX));
    const int dy = vela->Random_NextInt(TruncInt32(-hotY), TruncInt32(animation_->GetHeight() - hotY));
    x += float(dx) * GetScrScaleX();
    y += float(dy) * GetScrScaleY();
  }
  effect->SetXY(x, y);
}

void CGameObjectBase::Render() {
  if (!animation_ || !ApplyClipping()) return;
  const float opacity = GetScrOpacity();
  // A fully transparent object skips drawing but still resets clipping below.
  if (opacity > 0.0f) {
    OrrinFramework::DrawFaded(*animation_, opacity, [this] {
      animation_->DrawTransformed(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
    });
  }
  if (IsClippingEnabled()) ResetScreenClipping();
}

}  // namespace Tamberin
