// Lua glue of the game application: the class "GameApp" over "Engine", and the global functions
// beside it (three: the two forms of "SetRegisteredFontSettings", and "GetGameApp"). Start-up publishes them itself, once the game manager exists.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Base/GameApp.h"

namespace Tamberin {

void BindGameApp() {
  using luabind::def;
  using Text = const std::string&;
  // Once per Lua state: a second application in the process (tests make one after another) finds
  // the names there already. Published after the init script ran, past any guard it set up.
  CScriptManager::Instance()->Bind([](lua_State* L) {
    if (luabind::type(luabind::rawget(luabind::globals(L), "GameApp")) != LUA_TNIL) return;
    luabind::module(L)
        [luabind::class_<GameApp, OrrinFramework::CEngine>("GameApp")
             .def("SetCustomCursor", static_cast<void (GameApp::*)(Text)>(&GameApp::SetCustomCursor))
             .def("SetCustomCursor", static_cast<void (GameApp::*)(Text, float)>(&GameApp::SetCustomCursor))
             .def("SetCursorMode", &GameApp::SetCursorMode)
             .def("GetCursorMode", &GameApp::GetCursorMode)
             // Called through the class without the object: APP.GetCurrentTime().
             .def("GetCurrentTime", &GetCurrentTime)
             .def("Exit", &GameApp::Exit)
             .def("PerformExit", &GameApp::PerformExit)
             .def("IsFullScreen", &GameApp::IsFullScreen)
             .def("OpenUrlFromFile", &GameApp::OpenUrlFromFile)
             .def("Minimize", &GameApp::Minimize),
         def("SetRegisteredFontSettings", static_cast<void (*)(Text, float, float)>(&SetRegisteredFontSettings)),
         def("SetRegisteredFontSettings", static_cast<void (*)(Text, float, float, Text)>(&SetRegisteredFontSettings)),
         def("GetGameApp", &GetGameApp)];
  });
}

}  // namespace Tamberin
