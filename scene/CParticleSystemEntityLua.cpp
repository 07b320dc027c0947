// Lua glue of CParticleSystemEntity: the class "CParticleSystemEntity" and the factory
// "CreateParticleSystemEntity". The emitter it hands out is reached through "velaParticleSystem"
// with "Fire", "Stop" and its record "info", whose "fDirection" alone is bound.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CParticleSystemEntity.h"

void BindCParticleSystemEntity() {
  using OrrinFramework::CEntity;
  using OrrinFramework::CParticleSystemEntity;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<velaParticleSystemInfo>("velaParticleSystemInfo")
           .def_readwrite("fDirection", &velaParticleSystemInfo::fDirection),
       luabind::class_<velaParticleSystem>("velaParticleSystem")
           .def("Fire", &velaParticleSystem::Fire)
           .def("Stop", &velaParticleSystem::Stop)
           .def_readwrite("info", &velaParticleSystem::info),
       luabind::class_<CParticleSystemEntity, CEntity>("CParticleSystemEntity")
           .def(luabind::constructor<>())
           .def("GetParticleSystem", &CParticleSystemEntity::GetParticleSystem)
           .def("SetGeneration", &CParticleSystemEntity::SetGeneration)
           .def("AffectedByEntityAngle", &CParticleSystemEntity::AffectedByEntityAngle)
           .def("AffectedByOpacity", &CParticleSystemEntity::AffectedByOpacity),
       luabind::def("CreateParticleSystemEntity", &OrrinFramework::CreateParticleSystemEntity)];
}
