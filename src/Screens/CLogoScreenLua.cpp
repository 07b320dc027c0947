// Lua glue of CLogoScreen: the class "LogoScreen" (base "MovieScreen") and the factory
// "CreateLogoScreen".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Screens/CLogoScreen.h"

void BindCLogoScreen() {
  using Tamberin::CLogoScreen;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CLogoScreen, Tamberin::CMovieScreen>("LogoScreen")
           .def("SetLogo", &CLogoScreen::SetLogo)
           .def("SetCELogo", &CLogoScreen::SetCELogo),
       luabind::def("CreateLogoScreen", &Tamberin::CreateLogoScreen)];
}
