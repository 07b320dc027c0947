// Lua glue of CButtonEntity: the class "CButtonEntity" with the base "GUIControl" and the factory
// "CreateButton", from sprite names or from sprite objects ("spr").
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "engine/Drawing/velaSprite.h"
#include "gui/CButtonEntity.h"
#include "gui/CTextEntity.h"

void BindCButtonEntity() {
  using luabind::class_;
  using OrrinFramework::CEntity;
  using OrrinFramework::CGUIControl;
  using Tamberin::CButtonEntity;
  using ByName = void (CButtonEntity::*)(const std::string&);
  using BySprite = void (CButtonEntity::*)(const velaSprite*);
  luabind::module(Tamberin::CScriptManager::Instance()
                      ->GetState())[class_<CButtonEntity, CGUIControl>("CButtonEntity")
                                        .def("GetCaption", &CButtonEntity::GetCaption)
                                        .def("GetName", &CEntity::GetName)
                                        .def("SetMouseOverScale", &CButtonEntity::SetMouseOverScale)
                                        .def("SetTitle", &CButtonEntity::SetTitle)
                                        .def("GetTitle", &CButtonEntity::GetTitle)
                                        .def("SetSpriteUp", static_cast<ByName>(&CButtonEntity::SetSpriteUp))
                                        .def("SetSpriteOver", static_cast<ByName>(&CButtonEntity::SetSpriteOver))
                                        .def("SetSpriteDown", static_cast<ByName>(&CButtonEntity::SetSpriteDown))
                                        .def("SetSpriteUp", static_cast<BySprite>(&CButtonEntity::SetSpriteUp))
                                        .def("SetSpriteOver", static_cast<BySprite>(&CButtonEntity::SetSpriteOver))
                                        .def("SetSpriteDown", static_cast<BySprite>(&CButtonEntity::SetSpriteDown))
                                        .def("SetPressed", &CButtonEntity::SetPressed)
                                        .def("GetSpriteUp", &CButtonEntity::GetSpriteUp)
                                        .def("GetSpriteOver", &CButtonEntity::GetSpriteOver)
                                        .def("GetSpriteDown", &CButtonEntity::GetSpriteDown)
                                        .def("UseRectAndTextureTestpoint", &CButtonEntity::UseRectAndTextureTestpoint)
                                        .def("UseRectTestpointOnly", &CButtonEntity::UseRectTestpointOnly)
                                        .def("DisableIfHidden", &CButtonEntity::DisableIfHidden)
                                        .def("IsMouseOver", &CButtonEntity::IsMouseOver)
                                        .def("SetEventHandlerOnEnter", &CButtonEntity::SetEventHandlerOnEnter)
                                        .def("SetEventHandlerOnLeave", &CButtonEntity::SetEventHandlerOnLeave),
                                    luabind::def("CreateButton", &Tamberin::CreateButton),
                                    luabind::def("CreateButton", &Tamberin::CreateButtonFromSprites)];
}
