// Lua glue of CSpriteExEntity: the class "Sprite" and the factory "CreateSpriteEntity".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CSpriteExEntity.h"

// Exposes the class "Sprite" with CEntity as its Lua base; AttachTo is bound here again by name,
// and scripts get instances only from CreateSpriteEntity since no constructor is bound.
void BindCSpriteExEntity() {
  using luabind::class_;
  using OrrinFramework::CEntity;
  using Tamberin::CSpriteExEntity;
  // Both SetColor overloads share one name; luabind picks by argument, a number or a string that
  // ParseColorString reads.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CSpriteExEntity, CEntity>("Sprite")
           .def("AttachTo", &CEntity::AttachTo)
           .def("SetSprite", &CSpriteExEntity::SetSprite)
           .def("SetHotSpot", &CSpriteExEntity::SetHotSpot)
           .def("GetTextureRect", &CSpriteExEntity::GetTextureRect)
           .def("SetTextureRect", &CSpriteExEntity::SetTextureRect)
           .def("SetColor", static_cast<void (CSpriteExEntity::*)(uint32_t)>(&CSpriteExEntity::SetColor))
           .def("SetColor", static_cast<void (CSpriteExEntity::*)(const std::string&)>(&CSpriteExEntity::SetColor)),
       luabind::def("CreateSpriteEntity", &Tamberin::CreateSpriteEntity)];
}
