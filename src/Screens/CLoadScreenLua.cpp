// Lua glue of CLoadScreen: the class "LoadScreen" (base "CScreenEx") and the factory
// "CreateLoadScreen".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CProgressBar.h"
#include "src/Screens/CLoadScreen.h"

void BindCLoadScreen() {
  using Tamberin::CLoadScreen;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CLoadScreen, Tamberin::CScreenEx>("LoadScreen")
           .def("GetProgressBar", &CLoadScreen::GetProgressBar)
           .def("SetProgressBar", &CLoadScreen::SetProgressBar),
       luabind::def("CreateLoadScreen", &Tamberin::CreateLoadScreen)];
}
