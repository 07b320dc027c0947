// Lua glue of CPlayField: the class "CPlayField" (base "CEntity") and the global functions
// "GetTrackObjectUnderMouse" and "SetTrackObjectUnderMouse". The level makes the play field and
// the entity manager owns it, so scripts get it (as "play_field") but do not construct one.
// "CreateObject" takes the script's animation over (the game object adopts it; one another owner
// holds it copies); "OnObjectFound" hands a failing level event back to the script that called
// it.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Level/CLevelScreen.h"
#include "src/Level/CPlayField.h"
#include "src/Level/ScriptEvents.h"

namespace {

using Tamberin::CPlayField;

void OnObjectFound(CPlayField& field, CGameObject* object) {
  Tamberin::CScriptCallerScope caller;
  field.OnObjectFound(object);
}

void Go(CPlayField& field) { field.Go(); }
void Stop(CPlayField& field) { field.Stop(); }

}  // namespace

void BindCPlayField() {
  using OrrinFramework::CEntity;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CPlayField, CEntity>("CPlayField")
           .def("GetName", &CPlayField::GetName)
           .def("CreateObject", &CPlayField::CreateObject)
           .def("HasObject", &CPlayField::HasObject)
           .def("GetObject", &CPlayField::GetObject)
           .def("DeleteObject", &CPlayField::DeleteObject)
           .def("FindObjectByPos", &CPlayField::FindObjectByPos)
           .def("GetLevelScreen", &CPlayField::GetLevelScreen)
           .def("SetTool", &CPlayField::SetTool)
           .def("GetTool", &CPlayField::GetTool)
           .def("OnObjectFound", &OnObjectFound)
           .def("OnToolFound", &CPlayField::OnToolFound)
           .def("IgnoreOnTestPoint", &CPlayField::IgnoreOnTestPoint)
           .def("DoNotIgnoreOnTestPoint", &CPlayField::DoNotIgnoreOnTestPoint)
           .def("UpdateObjectUnderMouse", &CPlayField::UpdateObjectUnderMouse)
           .def("Go", &Go)
           .def("Stop", &Stop)
           .def("ShowWrongObjectEffect", &CPlayField::ShowWrongObjectEffect)
           .def("GetTimer", &CPlayField::GetTimer)
           .def("IgnoreTaskObjectsOnTestPoint", &Tamberin::IgnoreTaskObjectsOnTestPoint)
           .def("DoNotIgnoreTaskObjectsOnTestPoint", &Tamberin::DoNotIgnoreTaskObjectsOnTestPoint)
           .def("GetMaxObjectZ", &CPlayField::GetMaxObjectZ),
       luabind::def("GetTrackObjectUnderMouse", &CPlayField::GetTrackObjectUnderMouse),
       luabind::def("SetTrackObjectUnderMouse", &CPlayField::SetTrackObjectUnderMouse)];
}
