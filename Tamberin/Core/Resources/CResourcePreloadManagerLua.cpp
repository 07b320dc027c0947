// Lua names of the texture preloader. The texture lists are "vector_string" values, a class bound
// ahead of this one in the binder order.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Resources/CResourcePreloadManager.h"
#include "Tamberin/Core/Script/CScriptManager.h"

void BindCResourcePreloadManager() {
  using Tamberin::CResourcePreloadManager;
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())[
      luabind::class_<CResourcePreloadManager>("CResourcePreloadManager")
          .def("PreloadTextures", &CResourcePreloadManager::PreloadTextures)
          .def("ParseFolder", &CResourcePreloadManager::ParseFolder)
          .def("SetMaxSizePNG", &CResourcePreloadManager::SetMaxSizePNG)
          .def("SetMaxSizeJPG", &CResourcePreloadManager::SetMaxSizeJPG)
          .def("SetMaxSizeDDS", &CResourcePreloadManager::SetMaxSizeDDS)
          .def("SetThreadResourceLoadDelay", &CResourcePreloadManager::SetThreadResourceLoadDelay)
          .def("SetFPSThrashold", &CResourcePreloadManager::SetFPSThrashold)
          .def("SetDistanceToPurge", &CResourcePreloadManager::SetDistanceToPurge)
          .def("SetFPSBufferSize", &CResourcePreloadManager::SetFPSBufferSize)];
}
