// Lua glue of CMovieScreen: the class "MovieScreen" (base "CScreenEx") and the factory
// "CreateMovieScreen".
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "src/Screens/CMovieScreen.h"

// Only SetDuration of the duration pair is bound, and Finish is the inherited member reached
// through MovieScreen.
void BindCMovieScreen() {
  using Tamberin::CMovieScreen;
  // Binds into the state of the script manager's instance; Lua sees the getters of the two flags
  // under the names TerminatesOnAnyKey and FadesOutOnEnd.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<CMovieScreen, Tamberin::CScreenEx>("MovieScreen")
           .def("Finish", &CMovieScreen::Finish)
           .def("Precache", &CMovieScreen::Precache)
           .def("Purge", &CMovieScreen::Purge)
           .def("SetDuration", &CMovieScreen::SetDuration)
           .def("TerminatesOnAnyKey", &CMovieScreen::TerminatesOnAnyKey)
           .def("SetTerminatesOnAnyKey", &CMovieScreen::SetTerminatesOnAnyKey)
           .def("FadesOutOnEnd", &CMovieScreen::FadesOutOnEnd)
           .def("SetFadesOutOnEnd", &CMovieScreen::SetFadesOutOnEnd),
       luabind::def("CreateMovieScreen", &Tamberin::CreateMovieScreen)];
}
