// Lua glue of CScreenEx: the member-less classes "ButtonListener" and "ListboxListener" (so a
// screen can be passed where a listener is expected), the class "CScreenEx" with the bases
// "ScreenEntity", "ButtonListener" and "ListboxListener", and the factory "CreateScreen".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CScreenEx.h"
#include "scene/CAnimExEntity.h"

void BindCScreenEx() {
  using luabind::class_;
  using Tamberin::CScreenEntity;
  using Tamberin::CScreenEx;
  luabind::module(
      Tamberin::CScriptManager::Instance()
          ->GetState())[class_<CButtonListener>("ButtonListener"), class_<CListboxListener>("ListboxListener"),
                        class_<CScreenEx, luabind::bases<CScreenEntity, CButtonListener, CListboxListener>>("CScreenEx")
                            .def("GetTimer", &CScreenEx::GetTimer)
                            .def("CreateAnimation", &CScreenEx::CreateAnimation)
                            .def("CreateAnimationByRef", &CScreenEx::CreateAnimationByRef)
                            .def("Finish", &CScreenEx::Finish)
                            .def("AttachElement", &CScreenEx::AttachElement),
                        luabind::def("CreateScreen", &Tamberin::CreateScreen)];
}
