/*
 * Builds the hook that creates the scene's entity manager and reports how many counted scene
 * objects remain alive.
 */
#include "scene/EntityManagerHook.h"

#include "scene/CCountBase.h"
#include "scene/EntityManager.h"

namespace OrrinFramework {

SEntityManagerHook MakeEntityManagerHook() {
  SEntityManagerHook hook;
  hook.create = [] { return std::make_unique<EntityManager>(); };
  hook.liveObjects = [] { return int(CCountBase::GetLiveCount()); };
  return hook;
}

}  // namespace OrrinFramework
