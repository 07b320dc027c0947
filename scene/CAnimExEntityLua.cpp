// Lua glue of CAnimExEntity: the class "AnimEntity" and the factory "CreateAnimationEntity". An
// "AnimEntity()" made by a script belongs to the script object; the entity manager never holds it.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "engine/Drawing/velaAnimation.h"
#include "scene/CAnimExEntity.h"

void BindCAnimExEntity() {
  using luabind::class_;
  using OrrinFramework::CEntity;
  using Tamberin::CAnimExEntity;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CAnimExEntity, CEntity>("AnimEntity")
           .def(luabind::constructor<>())
           .def("SetAnimRef", &CAnimExEntity::SetAnimRef)
           .def("SetHotSpot", &CAnimExEntity::SetHotSpot)
           .def("Play", &CAnimExEntity::Play)
           .def("SetFrame", &CAnimExEntity::SetFrame)
           .def("SetFlip", &CAnimExEntity::SetFlip)
           .def("SetPosXY", &CAnimExEntity::SetPosXY)
           .def("SetScaleXY", &CAnimExEntity::SetScaleXY)
           .def("SetPosZ", &CAnimExEntity::SetPosZ)
           .def("SetColor", &CAnimExEntity::SetColor)
           .def("SetBlendMode", &CAnimExEntity::SetBlendMode)
           .def("SetMode", &CAnimExEntity::SetMode)
           .def("GetAnimation", &CAnimExEntity::GetAnimation),
       luabind::def("CreateAnimationEntity", &Tamberin::CreateAnimationEntity)];
}
