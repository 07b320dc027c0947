// Lua glue of CTextField: the class "Text" with the base "GUIControl", and the factory
// "CreateTextField".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CTextField.h"

// Registers the field in the script manager's Lua state under the class name "Text", not its C++
// name. Lua's SetText is the same method, so a change made by a script posts "TextChanged" just as
// typing does.
void BindCTextField() {
  using luabind::class_;
  using OrrinFramework::CGUIControl;
  using OrrinFramework::CTextField;
  // Update, Render, Accepts and IsCursorOn are not bound, and tracking has a setter but no getter.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CTextField, CGUIControl>("Text")
           .def("GetText", &CTextField::GetText)
           .def("SetText", &CTextField::SetText)
           .def("IsEditable", &CTextField::IsEditable)
           .def("SetEditable", &CTextField::SetEditable)
           .def("GetMaxLength", &CTextField::GetMaxLength)
           .def("SetMaxLength", &CTextField::SetMaxLength)
           .def("SetTracking", &CTextField::SetTracking)
           .def("GetAcceptsSeparatorCharacters", &CTextField::GetAcceptsSeparatorCharacters)
           .def("SetAcceptsSeparatorCharacters", &CTextField::SetAcceptsSeparatorCharacters)
           .def("GetAcceptsEuropeanCharacters", &CTextField::GetAcceptsEuropeanCharacters)
           .def("SetAcceptsEuropeanCharacters", &CTextField::SetAcceptsEuropeanCharacters)
           .def("GetAcceptsCyrillicCharacters", &CTextField::GetAcceptsCyrillicCharacters)
           .def("SetAcceptsCyrillicCharacters", &CTextField::SetAcceptsCyrillicCharacters),
       luabind::def("CreateTextField", &OrrinFramework::CreateTextField)];
}
