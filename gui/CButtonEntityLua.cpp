// Lua glue of CButtonEntity: the class "CButtonEntity" with the base "GUIControl" and the factory
// "CreateButton", from sprite names or from sprite objects ("spr"). The sprites handed out fail
// once the button replaced or lost them.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "engine/Drawing/velaSprite.h"
#include "gui/CButtonEntity.h"
#include "gui/CTextEntity.h"

namespace {

using Tamberin::CButtonEntity;
using SpriteHandle = Tamberin::CCheckedHandle<velaSprite>;

// The handle gets the raw pointer together with the owning shared_ptr it watches; an empty slot
// gives a handle to null.
SpriteHandle Watch(const std::shared_ptr<velaSprite>& sprite) { return SpriteHandle(sprite.get(), sprite); }
// Free functions taking the button as the first argument act as methods in Lua, reading the shared
// slots rather than the raw getters.
SpriteHandle GetSpriteUp(const CButtonEntity& button) { return Watch(button.SharedSpriteUp()); }
SpriteHandle GetSpriteOver(const CButtonEntity& button) { return Watch(button.SharedSpriteOver()); }
SpriteHandle GetSpriteDown(const CButtonEntity& button) { return Watch(button.SharedSpriteDown()); }

}  // namespace

// Registers into the Lua state held by the script manager, so that state must exist before this
// runs.
void BindCButtonEntity() {
  using luabind::class_;
  using OrrinFramework::CEntity;
  using OrrinFramework::CGUIControl;
  using ByName = void (CButtonEntity::*)(const std::string&);
  using BySprite = void (CButtonEntity::*)(const velaSprite*);
  // Each setter name is defined twice, and luabind picks the overload from the argument: a Lua
  // string takes the name form, a sprite object the copy form. CreateButton is overloaded the same
  // way. No adopt policy is given, so Lua does not take ownership of the returned button.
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
                                        .def("GetSpriteUp", &GetSpriteUp)
                                        .def("GetSpriteOver", &GetSpriteOver)
                                        .def("GetSpriteDown", &GetSpriteDown)
                                        .def("UseRectAndTextureTestpoint", &CButtonEntity::UseRectAndTextureTestpoint)
                                        .def("UseRectTestpointOnly", &CButtonEntity::UseRectTestpointOnly)
                                        .def("DisableIfHidden", &CButtonEntity::DisableIfHidden)
                                        .def("IsMouseOver", &CButtonEntity::IsMouseOver)
                                        .def("SetEventHandlerOnEnter", &CButtonEntity::SetEventHandlerOnEnter)
                                        .def("SetEventHandlerOnLeave", &CButtonEntity::SetEventHandlerOnLeave),
                                    luabind::def("CreateButton", &Tamberin::CreateButton),
                                    luabind::def("CreateButton", &Tamberin::CreateButtonFromSprites)];
}
