// Lua glue of CSoundEntity: the class "SoundEntity" and the factory "CreateSoundEntity". The
// inherited "Stop" and "Go" reach the entity's own overrides.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CSoundEntity.h"

void BindCSoundEntity() {
  using OrrinFramework::CEntity;
  using OrrinFramework::CSoundEntity;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CSoundEntity, CEntity>("SoundEntity")
           .def("PlaySound", &CSoundEntity::PlaySound)
           .def("StopSound", &CSoundEntity::StopSound)
           .def("PauseSound", &CSoundEntity::PauseSound)
           .def("SetVolume", &CSoundEntity::SetVolume)
           .def("SetCyclic", &CSoundEntity::SetCyclic)
           .def("SetFadingRate", &CSoundEntity::SetFadingRate)
           .def("GetFadingRate", &CSoundEntity::GetFadingRate)
           .def("SetFading", &CSoundEntity::SetFading)
           .def("IsFading", &CSoundEntity::IsFading)
           .def("IsPlaying", &CSoundEntity::IsPlaying),
       luabind::def("CreateSoundEntity", &OrrinFramework::CreateSoundEntity)];
}
