// Lua glue of CPlayersScreen: the class "PlayersScreen" (base "CScreenEx") and the factory
// "CreatePlayersScreen".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Screens/CPlayersScreen.h"

// Lua gets seven methods; the list box and first-row getters stay on the C++ side.
void BindCPlayersScreen() {
  using Tamberin::CPlayersScreen;
  // The factory takes no arguments, so every player screen made from Lua has the empty name and
  // goes through the closing check first.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CPlayersScreen, Tamberin::CScreenEx>("PlayersScreen")
           .def("PerformOK", &CPlayersScreen::PerformOK)
           .def("GetSelectedPlayer", &CPlayersScreen::GetSelectedPlayer)
           .def("ScrollUp", &CPlayersScreen::ScrollUp)
           .def("ScrollDown", &CPlayersScreen::ScrollDown)
           .def("ScrollUpEnabled", &CPlayersScreen::ScrollUpEnabled)
           .def("ScrollDownEnabled", &CPlayersScreen::ScrollDownEnabled)
           .def("ReloadData", &CPlayersScreen::ReloadData),
       luabind::def("CreatePlayersScreen", &Tamberin::CreatePlayersScreen)];
}
