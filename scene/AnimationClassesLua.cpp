// Lua glue of the engine's drawing classes: the sprite as "spr", the frame animation as
// "Animation", and the colour-string functions. Scripts never make or delete these objects.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/CScriptManager.h"
#include "Tamberin/Core/LuaBinderOrder.h"
#include "engine/velaAnimation.h"
#include "scene/AnimationFunctions.h"

namespace {

void SetFlip(velaSprite& sprite, bool x, bool y, bool hotSpot) { sprite.SetFlip(x, y, hotSpot); }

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
       luabind::def("SetSpriteColor", &SetSpriteColor), luabind::def("GetSpriteColorStr", &GetSpriteColorStr)];
}
