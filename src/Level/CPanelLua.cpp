// Lua glue of CPanel: the class "CPanel" (base "CGameScreen"; the level makes panels) and the
// global functions "GetStartMiniGameTimer" and "GetStartHintTimer".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Level/CLevelScreen.h"
#include "src/Level/CPanel.h"

// Registers CPanel and the two timer functions in the script manager's Lua state. No constructor
// is bound, so scripts only receive panels made in C++. The std::invalid_argument from
// SetDelayTimer reaches the calling script as an error.
void BindCPanel() {
  using Tamberin::CPanel;
  // Everything in the brackets is registered in the global namespace of that state.
  // "GetStartHintTimer" gives the same kHintDelay that a used "Hint" button sets.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CPanel, Tamberin::CGameScreen>("CPanel")
           .def("FillTaskList", &CPanel::FillTaskList)
           .def("GetTaskTextPos", &CPanel::GetTaskTextPos)
           .def("GetLevelScreen", &CPanel::GetLevelScreen)
           .def("SetMode", &CPanel::SetMode)
           .def("GetMode", &CPanel::GetMode)
           .def("IgnoreOnTestPoint", &CPanel::IgnoreOnTestPoint)
           .def("GetObjectUnderMouse", &CPanel::GetObjectUnderMouse)
           .def("IsHintEnabled", &CPanel::IsHintEnabled)
           .def("SetDelayTimer", &CPanel::SetDelayTimer)
           .def("GetDelayTimer", &CPanel::GetDelayTimer)
           .def("IsInMiniGame", &CPanel::IsInMiniGame)
           .def("SetInMiniGame", &CPanel::SetInMiniGame)
           .def("IsTaskListVisible", &CPanel::IsTaskListVisible)
           .def("SetTaskListVisible", &CPanel::SetTaskListVisible)
           .def("CanPanelBeShown", &CPanel::CanPanelBeShown)
           .def("GetPanel", &CPanel::GetPanel),
       luabind::def("GetStartMiniGameTimer", &Tamberin::GetStartMiniGameTimer),
       luabind::def("GetStartHintTimer", &Tamberin::GetStartHintTimer)];
}
