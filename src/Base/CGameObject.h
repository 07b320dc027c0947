// src/Base/: the game's own classes. Depends on scene/ and the framework.
//
// The game's scene object: every hidden object, tool and decoration a game screen or the play
// field makes by name. All it adds to its base is a switch that makes its particle effect follow
// its visibility and opacity.
#pragma once

#include <string>

#include "scene/CGameObjectBase.h"

class CGameObject : public Tamberin::CGameObjectBase {
 public:
  // The angle is in radians. Only the factory makes game objects.
  CGameObject(const std::string& name, Tamberin::CAnimation* animation, float x, float y, float z, float angle,
              float scaleX, float scaleY);
  ~CGameObject() override;

  // While on, every update shows or hides the effect with the object and gives it the object's
  // own opacity.
  void Update(float dt) override;

  void EnableParticleSystemVisibilityUpdating(bool enable) { trackParticleVisibility_ = enable; }

 private:
  bool trackParticleVisibility_ = false;
};
