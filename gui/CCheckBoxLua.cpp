// Lua glue of CCheckBox: the class "CheckBox" (base "GUIControl") and the factory "CreateCheckBox".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CCheckBox.h"

void BindCCheckBox() {
  using luabind::class_;
  using OrrinFramework::CGUIControl;
  using Tamberin::CCheckBox;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CCheckBox, CGUIControl>("CheckBox")
           .def("GetState", &CCheckBox::GetState)
           .def("SetState", &CCheckBox::SetState)
           .def("SetOnTexture", &CCheckBox::SetOnTexture)
           .def("SetOffTexture", &CCheckBox::SetOffTexture),
       luabind::def("CreateCheckBox", &Tamberin::CreateCheckBox)];
}
