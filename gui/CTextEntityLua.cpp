// Lua glue of CTextEntity: the class "CTextEntity" with the bases "GUIControl" and
// "CRenderClipper", and the factories "CreateTextEntity" (localised) and
// "CreateTextEntityWOLocalization".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CTextEntity.h"

// Registers the class and both factories in the script manager's Lua state. Only the members
// listed here reach Lua: SetFontByName, SetColorValue, BreakIntoPages and the colour getters are
// not bound.
void BindCTextEntity() {
  using luabind::class_;
  using OrrinFramework::CGUIControl;
  using OrrinFramework::CRenderClipper;
  using OrrinFramework::CTextEntity;
  // GetWidth is overloaded, so each form is cast to its exact member-pointer type before its
  // address is taken. Both forms go in under one Lua name, and luabind chooses between them by the
  // arguments given. CTextEntity does not declare SetVisible itself, so it comes from a base.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CTextEntity, luabind::bases<CGUIControl, CRenderClipper>>("CTextEntity")
           .def("SetFont", &CTextEntity::SetFont)
           .def("SetText", &CTextEntity::SetText)
           .def("GetText", &CTextEntity::GetText)
           .def("EnableClipping", &CTextEntity::EnableClipping)
           .def("SetTextAlignment", &CTextEntity::SetTextAlignment)
           .def("GetWidth", static_cast<float (CTextEntity::*)() const>(&CTextEntity::GetWidth))
           .def("GetWidth", static_cast<float (CTextEntity::*)(const std::string&) const>(&CTextEntity::GetWidth))
           .def("SetTracking", &CTextEntity::SetTracking)
           .def("SetBorderSize", &CTextEntity::SetBorderSize)
           .def("SetColor", &CTextEntity::SetColor)
           .def("SetScale", &CTextEntity::SetScale)
           .def("SetVisible", &CTextEntity::SetVisible)
           .def("SetSpacing", &CTextEntity::SetSpacing)
           .def("GetSpacing", &CTextEntity::GetSpacing)
           .def("ExplodeText", &CTextEntity::ExplodeText)  // a "vector_string"
           .def("SetHighlightColor", &CTextEntity::SetHighlightColor),
       luabind::def("CreateTextEntity", &OrrinFramework::CreateTextEntity),
       luabind::def("CreateTextEntityWOLocalization", &OrrinFramework::CreateTextEntityWOLocalization)];
}
