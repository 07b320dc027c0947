// Lua glue of CAutoRegisterAnimationEffector: "AutoRegAnimationEffector" and the factory
// "CreateAnimationEffector". The entity manager alone owns these effectors, whichever way they
// are made: Lua holds them through checked handles, so collecting one never deletes it and a call
// after the manager deleted it is a Lua error.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CAutoRegisterAnimationEffector.h"

namespace {

using OrrinFramework::CEntity;
using Tamberin::CAnimationEffectorEx;
using Tamberin::CAutoRegisterAnimationEffector;

void AttachToEntity(CAutoRegisterAnimationEffector& effector, CEntity* parent) { effector.AttachTo(parent); }
void AttachToName(CAutoRegisterAnimationEffector& effector, const std::string& name) { effector.AttachTo(name); }
void Detach(CAutoRegisterAnimationEffector& effector) { effector.Detach(); }

}  // namespace

void BindCAutoRegisterAnimationEffector() {
  using luabind::class_;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CAutoRegisterAnimationEffector, CAnimationEffectorEx,
              Tamberin::CCheckedHandle<CAutoRegisterAnimationEffector>>("AutoRegAnimationEffector")
           .def(luabind::constructor<>())
           .def("AttachTo", &AttachToEntity)
           .def("AttachTo", &AttachToName)
           .def("Detach", &Detach),
       luabind::def("CreateAnimationEffector", &Tamberin::CreateAnimationEffector)];
}
