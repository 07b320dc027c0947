// Lua glue of CFramesEffector: the class "FramesEffector" (no Lua base) and the factory
// "CreateFramesEffector".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CFramesEffector.h"
#include "scene/CGameObjectBase.h"

void BindCFramesEffector() {
  using Tamberin::CFramesEffector;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CFramesEffector>("FramesEffector")
           .def("AttachToGameObject", &CFramesEffector::AttachToGameObject)
           .def("SetMode", &CFramesEffector::SetMode)
           .def("SetKey", &CFramesEffector::SetKey)
           .def("Play", &CFramesEffector::Play),
       luabind::def("CreateFramesEffector", &Tamberin::CreateFramesEffector)];
}
