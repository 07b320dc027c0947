// Lua glue of CScriptedGameScreen: the class "CScriptedGameScreen" (base "CGameScreen") and the
// factory "CreateScriptedScreen". The entity manager owns the screens; scripts hold checked
// handles.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CGameObjectBase.h"
#include "src/Level/CScriptedGameScreen.h"

void BindCScriptedGameScreen() {
  using Tamberin::CScriptedGameScreen;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CScriptedGameScreen, Tamberin::CGameScreen>("CScriptedGameScreen")
           .def("GetObjectUnderMouse", &CScriptedGameScreen::GetObjectUnderMouse)
           .def("IgnoreOnTestPoint", &CScriptedGameScreen::IgnoreOnTestPoint)
           .def("GetScriptFileName", &CScriptedGameScreen::GetScriptFileName)
           .def("GetScreenClassName", &CScriptedGameScreen::GetScreenClassName)
           .def("GetAssociatedLuaObject", &CScriptedGameScreen::GetAssociatedLuaObject),
       luabind::def("CreateScriptedScreen", &Tamberin::CreateScriptedScreen)];
}
