// Lua glue of CCompositionElement: the class "CompositionElement" and the factory
// "CreateCompositionElement". "SetVisible" and "SetBlendColor" reach the virtual operations, so a
// sequence's own forms run for a sequence.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CCompositionElement.h"

void BindCCompositionElement() {
  using luabind::class_;
  using OrrinFramework::CEntity;
  using Tamberin::CCompositionElement;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CCompositionElement, CEntity>("CompositionElement")
           .def("GetTexture", &CCompositionElement::GetTexture)
           .def("GetEffector", &CCompositionElement::GetEffector)
           .def("GetParentElement", &CCompositionElement::GetParentElement)
           .def("SetParentElement", &CCompositionElement::SetParentElement)
           .def("SetHotSpot", &CCompositionElement::SetHotSpot)
           .def("SetBlendColor", &CCompositionElement::SetBlendColor)
           .def("SetVisible", &CCompositionElement::SetVisible)
           .def("SetFrameSynchronizationActive", &CCompositionElement::SetFrameSynchronizationActive),
       luabind::def("CreateCompositionElement", &Tamberin::CreateCompositionElement)];
}
