// Lua glue of CCreditsEntity: the class "CreditsEntity" (base "CEntity") and the factory
// "CreateCreditsEntity".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Screens/CCreditsEntity.h"

void BindCCreditsEntity() {
  using Tamberin::CCreditsEntity;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CCreditsEntity, OrrinFramework::CEntity>("CreditsEntity")
           .def("SetScrollingSpeed", &CCreditsEntity::SetScrollingSpeed),
       luabind::def("CreateCreditsEntity", &Tamberin::CreateCreditsEntity)];
}
