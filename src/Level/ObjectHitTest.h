// The pick rule the play field, the panel and the scripted screens share: of the objects that
// are visible, have a screen opacity above 0 and are not ignored, those whose picture has a
// non-transparent pixel at the point; the one with the largest screen z wins, the earliest in the
// list on equal z. The layer plays no part.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Drawing/velaVector.h"
#include "scene/CGameObjectBase.h"

namespace Tamberin {

bool IsPickable(const CGameObjectBase& object, const std::set<std::string>& ignored, const velaVector& point);

// Null when nothing is hit.
template <class Object>
Object* TopObjectAt(const std::vector<Object*>& objects, const std::set<std::string>& ignored,
                    const velaVector& point) {
  Object* top = nullptr;
  for (Object* object : objects)
    if (IsPickable(*object, ignored, point) && (!top || object->GetScrZ() > top->GetScrZ())) top = object;
  return top;
}

}  // namespace Tamberin
