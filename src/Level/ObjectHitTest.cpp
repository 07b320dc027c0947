/*
 * Implements the per-object pick test, and the check, run after an enter handler, that the picked
 * object survived it.
 */
#include "src/Level/ObjectHitTest.h"

#include <algorithm>

#include "gui/CGameScreen.h"
#include "scene/EntityFunctions.h"

namespace Tamberin {

bool IsPickable(const CGameObjectBase& object, const std::set<std::string>& ignored, const velaVector& point) {
  // The cheap checks come first; an object without an animation is never picked.
  if (!object.IsVisible() || object.GetScrOpacity() <= 0.0f || ignored.count(object.GetName())) return false;
  const CAnimation* animation = object.GetAnimation();
  return animation && HitTestSpritePixel(object, *animation, point);
}

bool StillUnderMouse(CWatchedPointer<CGameObjectBase>& underMouse, const CGameScreen& screen,
                     const CGameObjectBase* current) {
  // A pick made by a handler, or one it cleared, stands untouched.
  if (underMouse.Get() != current) return false;
  const std::vector<CGameObjectBase*>& objects = screen.GetObjects();
  // Registered objects are alive: only then is the object looked at.
  if (std::find(objects.begin(), objects.end(), current) != objects.end() && !current->IsDestroyed()) return true;
  // Forgotten, so later frames raise no events for it.
  underMouse = nullptr;
  return false;
}

}  // namespace Tamberin
