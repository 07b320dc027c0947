// The game's game-object factory, which the game application installs: it makes CGameObjects.
#pragma once

#include <string>

#include "Tamberin/Core/App/CFactoryBase.h"
#include "src/Base/CGameObject.h"

namespace Tamberin {

class CFactory : public CFactoryBase {
 public:
  ~CFactory() override;

  // A new game object with exactly these arguments; it owns the animation.
  CGameObject* CreateGameObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                                float angle, float scaleX, float scaleY) override;
};

}  // namespace Tamberin
