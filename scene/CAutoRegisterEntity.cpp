/*
 * Adds itself to the entity manager on construction, when one exists. The factory returns a heap
 * object.
 */
#include "scene/CAutoRegisterEntity.h"

#include "scene/EntityManager.h"

namespace Tamberin {

CAutoRegisterEntity::CAutoRegisterEntity() {
  if (OrrinFramework::EntityManager* manager = GetManager()) manager->Add(this);
}

CAutoRegisterEntity::~CAutoRegisterEntity() = default;

CAutoRegisterEntity* CreateAutoRegisterEntity() { return new CAutoRegisterEntity(); }

}  // namespace Tamberin
