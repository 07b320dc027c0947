/*
 * Adds itself to the entity manager when constructed, and attaches to an entity looked up by name.
 */
#include "scene/CAutoRegisterAnimationEffector.h"

#include "Tamberin/Core/Log/CGameLog.h"
#include "scene/EntityManager.h"

namespace Tamberin {

CAutoRegisterAnimationEffector::CAutoRegisterAnimationEffector() {
  // The manager's Add runs OnRegistered.
  if (OrrinFramework::EntityManager* manager = GetManager()) manager->Add(this);
}

CAutoRegisterAnimationEffector::~CAutoRegisterAnimationEffector() = default;

void CAutoRegisterAnimationEffector::AttachTo(const std::string& name) {
  OrrinFramework::EntityManager* manager = GetManager();
  // Without a manager, the lookup yields null.
  OrrinFramework::CEntity* parent = manager ? manager->FindByName(name) : nullptr;
  if (!parent) CGameLog::Instance().Warning("Attaching to a NULL object");
  // The attach still runs after the warning, with the null parent.
  CEntity::AttachTo(parent);
}

CAutoRegisterAnimationEffector* CreateAnimationEffector() { return new CAutoRegisterAnimationEffector(); }

}  // namespace Tamberin
