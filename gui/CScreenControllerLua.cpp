// Lua glue of CScreenController: the class "ScreentController" (the name scripts know, spelled
// so). Scripts reach a controller through an object that is one, such as the game manager.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CScreenController.h"
#include "gui/CScreenEx.h"

void BindCScreenController() {
  using Tamberin::CScreenController;
  luabind::module(Tamberin::CScriptManager::Instance()
                      ->GetState())[luabind::class_<CScreenController>("ScreentController")
                                        .def("SetCurrentScreen", &CScreenController::SetCurrentScreen)
                                        .def("GetCurrentScreen", &CScreenController::GetCurrentScreen)];
}
