// Lua glue of CScreenEntity: the class "ScreenEntity" with the base "GUIControl". "ScreenShow"
// is the plain fade-in; the virtual "Show" of the entity also runs a screen's OnShow.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CScreenEntity.h"

void BindCScreenEntity() {
  using luabind::class_;
  using OrrinFramework::CEntity;
  using OrrinFramework::CGUIControl;
  using Tamberin::CScreenEntity;
  luabind::module(Tamberin::CScriptManager::Instance()
                      ->GetState())[class_<CScreenEntity, CGUIControl>("ScreenEntity")
                                        .def("ScreenDestroy", &CScreenEntity::ScreenDestroy)
                                        .def("ScreenHide", &CScreenEntity::ScreenHide)
                                        .def("ScreenShow", &CScreenEntity::ScreenShow)
                                        .def("Hide", &CEntity::Hide)
                                        .def("GetName", &CEntity::GetName)
                                        .def("ButtonPress", &CScreenEntity::ButtonPress)
                                        .def("GetFadeSpeedMultiplier", &CScreenEntity::GetFadeSpeedMultiplier)
                                        .def("SetFadeSpeedMultiplier", &CScreenEntity::SetFadeSpeedMultiplier)
                                        .def("IsDestroy", &CScreenEntity::IsDestroy)];
}
