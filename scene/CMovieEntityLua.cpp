// Lua glue of CMovieEntity: the class "MovieEntity" and the factory "CreateMovieEntity". The
// inherited "Go" and "Stop" reach the entity's own overrides.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "scene/CMovieEntity.h"

void BindCMovieEntity() {
  using OrrinFramework::CEntity;
  using OrrinFramework::CMovieEntity;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CMovieEntity, CEntity>("MovieEntity")
           .def("PlayMovie", &CMovieEntity::PlayMovie)
           .def("StopMovie", &CMovieEntity::StopMovie)
           .def("IsPlaying", &CMovieEntity::IsPlaying)
           .def("SetRepeat", &CMovieEntity::SetRepeat),
       luabind::def("CreateMovieEntity", &OrrinFramework::CreateMovieEntity)];
}
