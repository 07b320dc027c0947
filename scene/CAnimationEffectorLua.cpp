// Lua glue of the key-frame effectors: "OrrinAnimationEffector" with its one method and the
// scripts' "AnimationEffector" built on it. An "AnimationEffector()" made by a script belongs to
// the script object until the entity manager adopts it.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CAnimationEffectorEx.h"

namespace {

using OrrinFramework::CAnimationEffector;
using OrrinFramework::CEntity;
using Tamberin::CAnimationEffectorEx;

// "OrrinAnimationEffector" has no Lua base, so the entity operations are reached through these.
void AttachTo(CAnimationEffectorEx& effector, CEntity* parent) { effector.AttachTo(parent); }
void Stop(CAnimationEffectorEx& effector) { effector.Stop(); }
bool IsPaused(const CAnimationEffectorEx& effector) { return effector.IsPaused(); }
void Destroy(CAnimationEffectorEx& effector) { effector.Destroy(); }
void SetToStart(CAnimationEffectorEx& effector) { effector.SetToStart(); }
void SetToFinish(CAnimationEffectorEx& effector) { effector.SetToFinish(); }

}  // namespace

void BindCAnimationEffector() {
  using luabind::class_;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<CAnimationEffector>("OrrinAnimationEffector")
           .def("SetAnimationTime", &CAnimationEffector::SetAnimationTime),
       class_<CAnimationEffectorEx, CAnimationEffector, Tamberin::CScriptOwned<CAnimationEffectorEx>>(
           "AnimationEffector")
           .def(luabind::constructor<>())
           .def("AttachTo", &AttachTo)
           .def("SetMode", &CAnimationEffector::SetMode)
           .def("SetKey", &CAnimationEffector::SetKey)
           .def("Play", &CAnimationEffector::Play)
           .def("Resume", &CAnimationEffector::Resume)
           .def("Stop", &Stop)
           .def("IsPaused", &IsPaused)
           .def("Destroy", &Destroy)
           .def("SetLifeTime", &CAnimationEffectorEx::SetLifeTime)
           .def("SetAnimationTime", &CAnimationEffector::SetAnimationTime)
           .def("PlayAt", &CAnimationEffectorEx::PlayAt)
           .def("SetToStart", &SetToStart)
           .def("SetToFinish", &SetToFinish)
           .def("EraseAllKeys", &CAnimationEffector::EraseAllKeys)
           .def("SetCurrentTime", &CAnimationEffector::SetCurrentTime)
           .def("IsSmoothMode", &CAnimationEffector::IsSmoothMode)
           .def("SetSmoothMode", &CAnimationEffector::SetSmoothMode)
           .def("IsDestroysOnEnd", &CAnimationEffector::IsDestroysOnEnd)
           .def("SetDestroysOnEnd", &CAnimationEffector::SetDestroysOnEnd)];
}
