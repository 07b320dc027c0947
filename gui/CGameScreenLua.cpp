// Lua glue of CGameScreen: the class "CGameScreen" (base "CScreenEx"). Screens of this kind come
// from the game, so there is no constructor. "CreateObject" takes the script's animation over
// when the new object owns it.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CGameScreen.h"
#include "scene/CGameObjectBase.h"
#include "scene/LuaAnimationOwnership.h"

namespace {

using Tamberin::CAnimation;
using Tamberin::CGameObjectBase;
using Tamberin::CGameScreen;

CGameObjectBase* CreateObject(CGameScreen& screen, const std::string& name, const luabind::object& animation,
                              float x, float y, float z, float angle, float scaleX, float scaleY) {
  CAnimation* given = animation.is_valid() && luabind::type(animation) != LUA_TNIL
                          ? luabind::object_cast<CAnimation*>(animation)
                          : nullptr;
  CGameObjectBase* object = screen.CreateObject(name, given, x, y, z, angle, scaleX, scaleY);
  if (object && given && object->GetAnimation() == given) Tamberin::EndLuaOwnership(animation);
  return object;
}

}  // namespace

void BindCGameScreen() {
  using luabind::class_;
  using Tamberin::CScreenEx;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CGameScreen, CScreenEx>("CGameScreen")
           .def("GetObject", &CGameScreen::GetObject)
           .def("CreateObject", &CreateObject)
           .def("HasObject", &CGameScreen::HasObject)
           .def("DeleteObject", &CGameScreen::DeleteObject)
           .def("RemoveObject", &CGameScreen::RemoveObject)
           .def("UnregisterGameObject", &CGameScreen::UnregisterGameObject)
           .def("RegisterGameObject", &CGameScreen::RegisterGameObject)];
}
