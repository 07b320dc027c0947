// Lua glue of CRenderClipper: the class "CRenderClipper", which scripts only meet as a base of
// the clipping entities. Its methods dispatch virtually to the owner's overrides.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CRenderClipper.h"

void BindCRenderClipper() {
  using OrrinFramework::CRenderClipper;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CRenderClipper>("CRenderClipper")
           .def("SetClippingRect", &CRenderClipper::SetClippingRect)
           .def("ResetClippingRect", &CRenderClipper::ResetClippingRect)
           .def("AssignClippingRect", &CRenderClipper::AssignClippingRect)];
}
