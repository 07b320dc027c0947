// Lua glue of CTask: the class "CTask" with its two constructors. A level keeps its own copies of
// the tasks it is given, so a script's task stays the script's.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Level/CTask.h"

void BindCTask() {
  using Tamberin::CTask;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CTask>("CTask")
           .def(luabind::constructor<const std::string&>())
           .def(luabind::constructor<const std::string&, const std::string&>())
           .def("AddObject", &CTask::AddObject)
           .def("HasObject", &CTask::HasObject)
           .def("GetTextSingular", &CTask::GetTextSingular)
           .def("GetTextPlural", &CTask::GetTextPlural)
           .def("GetNumberOfObjects", &CTask::GetNumberOfObjects)
           .def("OnObjectFound", &CTask::OnObjectFound)];
}
