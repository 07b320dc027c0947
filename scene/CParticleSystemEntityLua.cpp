// Lua glue of CParticleSystemEntity: the class "CParticleSystemEntity" and the factory
// "CreateParticleSystemEntity". The emitter it hands out is reached through "velaParticleSystem"
// with "Fire", "Stop" and its record "info", whose "fDirection" alone is bound. A
// "CParticleSystemEntity()" belongs to the script until the entity manager adopts it.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CParticleSystemEntity.h"

namespace {

using OrrinFramework::CParticleSystemEntity;
using SystemHandle = Tamberin::CCheckedHandle<velaParticleSystem>;

SystemHandle GetParticleSystem(const CParticleSystemEntity& entity) {
  return SystemHandle(entity.GetParticleSystem(), entity.GetParticleSystemLifeline().Watch());
}

// Scripts reach emitters only through GetParticleSystem's handles, so the record's reference can
// watch the same life.
Tamberin::CCheckedHandle<velaParticleSystemInfo> GetInfo(const SystemHandle& system) {
  return Tamberin::CCheckedHandle<velaParticleSystemInfo>(&system.Get()->info, system.Life());
}
void SetInfo(const SystemHandle& system, const velaParticleSystemInfo& info) { system.Get()->info = info; }

}  // namespace

void BindCParticleSystemEntity() {
  using OrrinFramework::CEntity;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<velaParticleSystemInfo>("velaParticleSystemInfo")
           .def_readwrite("fDirection", &velaParticleSystemInfo::fDirection),
       luabind::class_<velaParticleSystem>("velaParticleSystem")
           .def("Fire", &velaParticleSystem::Fire)
           .def("Stop", &velaParticleSystem::Stop)
           .property("info", &GetInfo, &SetInfo),
       luabind::class_<CParticleSystemEntity, CEntity, Tamberin::CScriptOwned<CParticleSystemEntity>>(
           "CParticleSystemEntity")
           .def(luabind::constructor<>())
           .def("GetParticleSystem", &GetParticleSystem)
           .def("SetGeneration", &CParticleSystemEntity::SetGeneration)
           .def("AffectedByEntityAngle", &CParticleSystemEntity::AffectedByEntityAngle)
           .def("AffectedByOpacity", &CParticleSystemEntity::AffectedByOpacity),
       luabind::def("CreateParticleSystemEntity", &OrrinFramework::CreateParticleSystemEntity)];
}
