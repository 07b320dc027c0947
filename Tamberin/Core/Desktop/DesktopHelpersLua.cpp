// Lua names of the desktop helpers. The two wallpaper forms share one name; the number of
// arguments picks the form.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Desktop/DesktopHelpers.h"

void BindDesktopHelpers() {
  using Text = const std::string&;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())[
      luabind::def("SetSystemWallpaper", static_cast<void (*)(Text)>(&Tamberin::SetSystemWallpaper)),
      luabind::def("SetSystemWallpaper", static_cast<void (*)(Text, Text, Text, Text)>(&Tamberin::SetSystemWallpaper)),
      luabind::def("SetSystemScreenSaver", &Tamberin::SetSystemScreenSaver),
      luabind::def("SaveResourceIntoMyDocumetsFolder", &Tamberin::SaveResourceIntoMyDocumetsFolder)];
}
