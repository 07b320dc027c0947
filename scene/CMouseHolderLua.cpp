// Lua glue of CMouseHolder: the class "CMouseHolder" on "CEntity", with nothing of its own. The
// application publishes the one holder to scripts.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CMouseHolder.h"

void BindCMouseHolder() {
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<Tamberin::CMouseHolder, OrrinFramework::CEntity>("CMouseHolder")];
}
