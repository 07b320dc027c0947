// Lua glue of the engine's drawing classes: the sprite as "spr", the frame animation as
// "Animation", the animation with its counted texture handle as "CAnimation", and the free
// functions. An animation made by "CreateAnimationByTextureName" belongs to the script until a game
// object takes it over; the others belong to their makers.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CAnimation.h"
#include "scene/AnimationFunctions.h"

namespace {

void SetFlip(velaSprite& sprite, bool x, bool y, bool hotSpot) { sprite.SetFlip(x, y, hotSpot); }

Tamberin::CScriptOwned<Tamberin::CAnimation> CreateForScript(const std::string& name) {
  return Tamberin::CScriptOwned<Tamberin::CAnimation>(Tamberin::CreateAnimationByTextureName(name));
}

}  // namespace

void BindAnimationClasses() {
  using luabind::class_;
  using namespace Tamberin;
  luabind::module(CScriptManager::Instance()->GetState())
      [class_<velaSprite>("spr").def("SetFlip", &SetFlip).def("GetColor", &velaSprite::GetColor),
       class_<velaAnimation, velaSprite>("Animation")
           .def("Play", &velaAnimation::Play)
           .def("Stop", &velaAnimation::Stop)
           .def("Resume", &velaAnimation::Resume)
           .def("IsPlaying", &velaAnimation::IsPlaying)
           .def("GetFrame", &velaAnimation::GetFrame)
           .def("SetFrame", &velaAnimation::SetFrame)
           .def("GetFrames", &velaAnimation::GetFrames)
           .def("SetFrames", &velaAnimation::SetFrames)
           .def("Rewind", &velaAnimation::Rewind)
           .def("SetMode", &velaAnimation::SetMode)
           .def("GetMode", &velaAnimation::GetMode)
           .def("SetHotSpot", &velaSprite::SetHotSpot)
           .def("SetBlendMode", &velaSprite::SetBlendMode)
           .def("GetWidth", &velaSprite::GetWidth)
           .def("GetHeight", &velaSprite::GetHeight)
           .def("GetSpeed", &velaAnimation::GetSpeed)
           .def("SetSpeed", &velaAnimation::SetSpeed)
           .def("GetHotX", &GetHotX)
           .def("GetHotY", &GetHotY)
           .def("SetColor", &SetSpriteColor)
           .def("GetColorStr", &GetSpriteColorStr)
           .def("GetColor", &velaSprite::GetColor)
           .def("ChangeTextureRect", &ChangeTextureRect)
           .def("SetTextureRect", &velaAnimation::SetTextureRect),
       class_<CAnimation, velaAnimation>("CAnimation"),
       luabind::def("CreateAnimationByTextureName", &CreateForScript),
       luabind::def("SetSpriteColor", &SetSpriteColor), luabind::def("GetSpriteColorStr", &GetSpriteColorStr)];
}
