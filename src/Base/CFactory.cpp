/*
 * Creates the game's scene objects through the factory interface, passing every argument unchanged
 * to the CGameObject constructor.
 */
#include "src/Base/CFactory.h"

namespace Tamberin {

CFactory::~CFactory() = default;

CGameObject* CFactory::CreateGameObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                                        float angle, float scaleX, float scaleY) {
  return new CGameObject(name, animation, x, y, z, angle, scaleX, scaleY);
}

}  // namespace Tamberin
