// Lua glue of CAnimExEntity: the class "AnimEntity" and the factory "CreateAnimationEntity". An
// "AnimEntity()" made by a script belongs to the script object until the entity manager adopts it
// (a screen's "AttachElement"); the script's reference is a checked handle from then on.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "engine/Drawing/velaAnimation.h"
#include "scene/CAnimExEntity.h"

namespace {

Tamberin::CCheckedHandle<velaAnimation> GetAnimation(const Tamberin::CAnimExEntity& entity) {
  return Tamberin::CCheckedHandle<velaAnimation>(entity.GetAnimation(), entity.GetAnimationLifeline().Watch());
}

}  // namespace

void BindCAnimExEntity() {
  using luabind::class_;
  using OrrinFramework::CEntity;
  using Tamberin::CAnimExEntity;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CAnimExEntity, CEntity, Tamberin::CScriptOwned<CAnimExEntity>>("AnimEntity")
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
           .def("GetAnimation", &GetAnimation),
       luabind::def("CreateAnimationEntity", &Tamberin::CreateAnimationEntity)];
}
