// Lua glue of CGameObjectBase: the class "CGameObjectBase" with the bases "CAutoRegisterEntity"
// and "CRenderClipper", and the free function "IsIntersect". Objects come from the game's
// factory, so there is no constructor.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CGameObjectBase.h"
#include "scene/CParticleSystemEntity.h"

namespace {

using Tamberin::CGameObjectBase;

// The virtual one, as the entity manager would call it.
void Update(CGameObjectBase& object, float dt) { object.Update(dt); }

}  // namespace

void BindCGameObjectBase() {
  using luabind::class_;
  using OrrinFramework::CRenderClipper;
  using Tamberin::CAutoRegisterEntity;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CGameObjectBase, luabind::bases<CAutoRegisterEntity, CRenderClipper>>("CGameObjectBase")
           .def("GetName", &CGameObjectBase::GetName)
           .def("GetAnimation", &CGameObjectBase::GetAnimation)
           .def("SetAnimation", &CGameObjectBase::SetAnimation)
           .def("AddParticleSystem", &CGameObjectBase::AddParticleSystem)
           .def("HasParticleSystem", &CGameObjectBase::HasParticleSystem)
           .def("GetParticleSystem", &CGameObjectBase::GetParticleSystem)
           .def("ResetParticleSystem", &CGameObjectBase::ResetParticleSystem)
           .def("Update", &Update),
       luabind::def("IsIntersect", &Tamberin::IsIntersect)];
}
