// Lua glue of CProgressBar: the class "ProgressBar" (base "GUIControl") and the factory
// "CreateProgressBar", whose bar the script registers itself.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CProgressBar.h"

// This runs against the script manager's Lua state, so that state must exist first.
void BindCProgressBar() {
  using luabind::class_;
  using OrrinFramework::CGUIControl;
  using Tamberin::CProgressBar;
  // The bound setters go straight to the members. From Lua, SetProgress is clamped as it is in
  // C++, while both margins are stored as given, negatives included.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CProgressBar, CGUIControl>("ProgressBar")
           .def("GetProgress", &CProgressBar::GetProgress)
           .def("SetProgress", &CProgressBar::SetProgress)
           .def("GetVerticalMargin", &CProgressBar::GetVerticalMargin)
           .def("SetVerticalMargin", &CProgressBar::SetVerticalMargin)
           .def("GetHorizontalMargin", &CProgressBar::GetHorizontalMargin)
           .def("SetHorizontalMargin", &CProgressBar::SetHorizontalMargin)
           .def("SetBackgroundTexture", &CProgressBar::SetBackgroundTexture)
           .def("SetProgressTexture", &CProgressBar::SetProgressTexture),
       luabind::def("CreateProgressBar", &Tamberin::CreateProgressBar)];
}
