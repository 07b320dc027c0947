#include "src/Level/ObjectHitTest.h"

#include "scene/EntityFunctions.h"

namespace Tamberin {

bool IsPickable(const CGameObjectBase& object, const std::set<std::string>& ignored, const velaVector& point) {
  if (!object.IsVisible() || object.GetScrOpacity() <= 0.0f || ignored.count(object.GetName())) return false;
  const CAnimation* animation = object.GetAnimation();
  return animation && HitTestSpritePixel(object, *animation, point);
}

}  // namespace Tamberin
