// A named scene object that registers itself, draws its own animation (clipped when asked) and
// may carry one particle effect sprinkled over its picture. Game screens keep a registry of them
// by name, and two of them can be tested for overlap pixel by pixel.
#pragma once

#include <memory>
#include <string>

#include "scene/CAnimation.h"
#include "scene/CAutoRegisterEntity.h"
#include "scene/CRenderClipper.h"

namespace OrrinFramework {
class CParticleSystemEntity;
}

namespace Tamberin {

class CGameScreen;

class CGameObjectBase : public CAutoRegisterEntity, public OrrinFramework::CRenderClipper {
 public:
  // Takes the animation over; one that already has an owner (another game object, a composition
  // element, an animation entity) is copied instead, so no animation has two owners. The angle
  // is in radians.
  CGameObjectBase(const std::string& name, CAnimation* animation, float x, float y, float z, float angle,
                  float scaleX, float scaleY);
  ~CGameObjectBase() override;

  // The animation runs only while the object is visible; a following effect is moved to a random
  // point of the picture each frame.
  void Update(float dt) override;
  void Render() override;

  // Null when the object has none: it then draws nothing and never intersects.
  CAnimation* GetAnimation() const { return animation_.get(); }
  // A copy of the given one (sharing its texture) replaces the animation.
  void SetAnimation(const CAnimation* animation);

  // Loads an effect (the sprite from the resource catalog by exact name), fires it and attaches
  // it to this object's parent, near the bottom of the depth order. A previous effect is left in
  // the scene on its own.
  void AddParticleSystem(const std::string& file, const std::string& spriteName, bool follow);
  // The effect is an entity of its own: once it is deleted (with the parent, say) there is none.
  bool HasParticleSystem() const { return GetParticleSystem() != nullptr; }
  OrrinFramework::CParticleSystemEntity* GetParticleSystem() const;
  // Stops the effect, kills its particles and destroys it.
  void ResetParticleSystem();

  // The game screen whose registry holds this object, when one does.
  CGameScreen* GetScreen() const { return screen_; }
  void SetScreen(CGameScreen* screen) { screen_ = screen; }

  // Called by every dying object, so that the registries of the layer above (the game screens,
  // which install it) drop it.
  using DeathHook = void (*)(const CGameObjectBase* object);
  static void SetDeathHook(DeathHook hook);

 private:
  CGameScreen* screen_ = nullptr;
  std::unique_ptr<CAnimation> animation_;
  OrrinFramework::CParticleSystemEntity* particles_ = nullptr;
  std::weak_ptr<const void> particlesAlive_;
  bool particlesFollow_ = false;
};

// Whether opaque pixels of the two objects' current frames overlap on screen: pixels count when
// their alpha is above the threshold. Frames whose corners lie wholly to one side of the other
// frame are rejected without reading a pixel.
bool IsIntersect(const CGameObjectBase* a, const CGameObjectBase* b, int threshold);

}  // namespace Tamberin
