// Lua names of the console. The class is "Console" until the console itself takes that global.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CConsole.h"
#include "Tamberin/Core/Script/CScriptManager.h"

namespace {

bool IsVisible(const Tamberin::CConsole& console) { return console.IsVisible(); }

}  // namespace

void BindConsole() {
  using Tamberin::CConsole;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())[
      luabind::class_<CConsole>("Console")
          .def("Log", &CConsole::Log)
          .def("BlockExecution", &CConsole::BlockExecution)
          .def("RegisterCommand", &CConsole::RegisterCommand)
          .def("ClearHistory", &CConsole::ClearHistory)
          .def("RunFile", &CConsole::RunFile)
          .def("IsVisible", &IsVisible)
          .def("SetHeight", &CConsole::SetHeight)];
}
