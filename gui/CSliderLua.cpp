// Lua glue of CSlider: the class "Slider" (base "GUIControl") and the factory "CreateSlider".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CSlider.h"

// The orientation and GetKnobPosition get no binding here.
void BindCSlider() {
  using luabind::class_;
  using OrrinFramework::CGUIControl;
  using Tamberin::CSlider;
  // SetValue from Lua stores the number unclamped. A script passing 2 puts the knob past the
  // track's end until a drag replaces the value.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CSlider, CGUIControl>("Slider")
           .def("GetValue", &CSlider::GetValue)
           .def("SetValue", &CSlider::SetValue)
           .def("GetKnobSize", &CSlider::GetKnobSize)
           .def("SetKnobSize", &CSlider::SetKnobSize)
           .def("IsContinuous", &CSlider::IsContinuous)
           .def("SetContinuous", &CSlider::SetContinuous)
           .def("IsDragging", &CSlider::IsDragging)
           .def("SetBackgroundTexture", &CSlider::SetBackgroundTexture)
           .def("SetFillTexture", &CSlider::SetFillTexture)
           .def("SetKnobTexture", &CSlider::SetKnobTexture),
       luabind::def("CreateSlider", &Tamberin::CreateSlider)];
}
