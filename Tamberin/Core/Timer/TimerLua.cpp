// Lua names of the timer: timer objects come from their owners' getters and answer "Clear".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Timer/Timer.h"

void BindTimer() {
  using Tamberin::Timer;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())[luabind::class_<Timer>("Timer").def("Clear", &Timer::Clear)];
}
