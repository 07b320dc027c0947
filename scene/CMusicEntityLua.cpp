// Lua glue of CMusicEntity: the class "MusicEntity" and the factory "CreateMusicEntity".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CMusicEntity.h"

// Gives Lua the class "MusicEntity" with CEntity as its base, so the methods bound for CEntity
// apply too; no constructor is bound, so scripts get instances only from CreateMusicEntity.
void BindCMusicEntity() {
  using OrrinFramework::CEntity;
  using OrrinFramework::CMusicEntity;
  // Registers into the script manager's current Lua state, so it has to run after that state
  // exists.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CMusicEntity, CEntity>("MusicEntity")
           .def("PlayMusic", &CMusicEntity::PlayMusic)
           .def("StopMusic", &CMusicEntity::StopMusic)
           .def("PauseMusic", &CMusicEntity::PauseMusic)
           .def("SetVolume", &CMusicEntity::SetVolume)
           .def("SetFadingRate", &CMusicEntity::SetFadingRate)
           .def("GetFadingRate", &CMusicEntity::GetFadingRate)
           .def("IsFading", &CMusicEntity::IsFading)
           .def("IsPlaying", &CMusicEntity::IsPlaying),
       luabind::def("CreateMusicEntity", &OrrinFramework::CreateMusicEntity)];
}
