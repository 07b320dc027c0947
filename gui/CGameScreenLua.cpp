// Lua glue of CGameScreen: the class "CGameScreen" (base "CScreenEx"). Screens of this kind come
// from the game, so there is no constructor. The object "CreateObject" makes takes the script's
// animation over (the script's reference then fails once the object is gone); one another owner
// holds (a getter's) it copies.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CGameScreen.h"
#include "scene/CGameObjectBase.h"

void BindCGameScreen() {
  using luabind::class_;
  using Tamberin::CGameScreen;
  using Tamberin::CScreenEx;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CGameScreen, CScreenEx>("CGameScreen")
           .def("GetObject", &CGameScreen::GetObject)
           .def("CreateObject", &CGameScreen::CreateObject)
           .def("HasObject", &CGameScreen::HasObject)
           .def("DeleteObject", &CGameScreen::DeleteObject)
           .def("RemoveObject", &CGameScreen::RemoveObject)
           .def("UnregisterGameObject", &CGameScreen::UnregisterGameObject)
           .def("RegisterGameObject", &CGameScreen::RegisterGameObject)];
}
