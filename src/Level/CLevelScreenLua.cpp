// Lua glue of CLevelScreen: the class "CLevelScreen" (base "CGameScreen"; levels come from
// "load_level"), the empty class "QuestionListener" and the global function "load_level". A task
// reaches scripts as a copy; "load_level" hands a failing "OnLoaded" back to its caller.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Level/CLevelScreen.h"
#include "src/Level/CPanel.h"
#include "src/Level/CQuestionListener.h"
#include "src/Level/CScriptedGameScreen.h"
#include "src/Level/ScriptEvents.h"

namespace {

using Tamberin::CLevelScreen;
using Tamberin::CTask;

// A copy of the object's task; nil when the name is no task object.
luabind::object GetTask(const CLevelScreen& level, const std::string& objectName) {
  const CTask* task = level.GetTask(objectName);
  if (!task) return luabind::object();
  Tamberin::CScriptManager* host = Tamberin::CScriptManager::Instance();
  // Made by the program: no finalizer runs in the middle of it.
  const Tamberin::CScriptManager::CCollectorHold hold(host);
  return luabind::object(host->GetState(), *task);
}

void LoadLevel(const std::string& name, const std::string& scriptPath) {
  Tamberin::CScriptCallerScope caller;
  Tamberin::LoadLevel(name, scriptPath);
}

void DestroySelf(CLevelScreen& level) { level.DestroySelf(); }

}  // namespace

void BindCLevelScreen() {
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CLevelScreen, Tamberin::CGameScreen>("CLevelScreen")
           .def("AddTask", &CLevelScreen::AddTask)
           .def("IsTaskObject", &CLevelScreen::IsTaskObject)
           .def("HasTaskObjects", &CLevelScreen::HasTaskObjects)
           .def("GetPanel", &CLevelScreen::GetPanel)
           .def("GetInventory", &CLevelScreen::GetInventory)
           .def("GetNTasks", &CLevelScreen::GetNTasks)
           .def("GetTask", &GetTask)
           .def("HasTask", static_cast<bool (CLevelScreen::*)(const std::string&) const>(&CLevelScreen::HasTask))
           .def("HasTask", static_cast<bool (CLevelScreen::*)(const CTask&) const>(&CLevelScreen::HasTask))
           .def("DestroySelf", &DestroySelf)
           .def("RemoveTasksActiveStates", &Tamberin::RemoveTasksActiveStates),
       luabind::class_<Tamberin::CQuestionListener>("QuestionListener"),
       luabind::def("load_level", &LoadLevel)];
}
