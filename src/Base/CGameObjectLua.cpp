// Lua glue of CGameObject: the class "CGameObject" (base "CGameObjectBase"). Scripts get game
// objects from game screens and the play field, so there is no constructor or factory.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Base/CGameObject.h"

void BindCGameObject() {
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CGameObject, Tamberin::CGameObjectBase>("CGameObject")
           .def("EnableParticleSystemVisibilityUpdating", &CGameObject::EnableParticleSystemVisibilityUpdating)];
}
