// Lua glue of CGUIControl: the class "GUIControl" with the bases "CEntity" and "RefCounter", and
// "RefCounter" itself without members. Scripts get controls from the derived classes' factories.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CGUIControl.h"

namespace {

using OrrinFramework::CGUIControl;

// The action has no Lua class of its own: scripts get it as its bound base, through a counted
// handle, so a script may keep it after the control has replaced or dropped it.
Tamberin::CPointer<Tamberin::CRefCounter> GetAction(const CGUIControl& control) { return control.GetAction(); }

void SetNumberAttribute(CGUIControl& control, const std::string& name, float value) {
  control.SetAttribute(name, value);
}

void SetStringAttribute(CGUIControl& control, const std::string& name, const std::string& value) {
  control.SetAttribute(name, value);
}

}  // namespace

void BindCGUIControl() {
  using luabind::class_;
  using OrrinFramework::CEntity;
  using Tamberin::CRefCounter;
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  luabind::module(L)[class_<CRefCounter>("RefCounter"),
                     class_<CGUIControl, luabind::bases<CEntity, CRefCounter>>("GUIControl")
                         .def("SetRect", &CGUIControl::SetRect)
                         .def("GetTag", &CGUIControl::GetTag)
                         .def("SetTag", &CGUIControl::SetTag)
                         .def("GetAction", &GetAction)
                         .def("SetAction", static_cast<void (CGUIControl::*)(const std::string&)>(&CGUIControl::SetAction))
                         .def("SetAction", static_cast<void (CGUIControl::*)(const std::string&, const luabind::object&)>(
                                               &CGUIControl::SetAction))
                         .def("IsEnabled", &CGUIControl::IsEnabled)
                         .def("SetEnabled", &CGUIControl::SetEnabled)
                         .def("SetActionSound", &CGUIControl::SetActionSound)
                         .def("SetAttribute", &SetNumberAttribute)
                         .def("SetAttribute", &SetStringAttribute)
                         .def("GetKeyEquivalent", &CGUIControl::GetKeyEquivalent)
                         .def("SetKeyEquivalent", &CGUIControl::SetKeyEquivalent)];
}
