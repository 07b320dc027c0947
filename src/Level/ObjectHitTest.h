// The pick rule the play field, the panel and the scripted screens share: of the objects that
// are visible, have a screen opacity above 0 and are not ignored, those whose picture has a
// non-transparent pixel at the point; the one with the largest screen z wins, the earliest in the
// list on equal z. The layer plays no part. Also the check that the object picked is still there
// after the handlers its pick called.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Drawing/velaVector.h"
#include "scene/CGameObjectBase.h"
#include "src/Level/CWatchedPointer.h"

namespace Tamberin {

class CGameScreen;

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

// After a handler ran: whether `current`, the screen's object under the mouse before the call,
// still is. The handler may have looked again, or deleted or unregistered the object; one taken
// off the screen is forgotten.
bool StillUnderMouse(CWatchedPointer<CGameObjectBase>& underMouse, const CGameScreen& screen,
                     const CGameObjectBase* current);

}  // namespace Tamberin
