// Lua names of the notification centre. Observers receive the notification as a counted handle,
// so a script may keep it after the post.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Notifications/CNotificationCenterImpl.h"
#include "Tamberin/Core/Script/CScriptManager.h"

void BindCNotificationCenter() {
  using Tamberin::CNotification;
  using Tamberin::CNotificationCenter;
  using Tamberin::CRefCounter;
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  luabind::module(L)[
      luabind::class_<CNotification>("CNotification")
          .def("GetName", &CNotification::GetName)
          .def("GetObject", &CNotification::GetObject),
      luabind::class_<CNotificationCenter>("CNotificationCenter")
          .def("PostNotification",
               static_cast<void (CNotificationCenter::*)(const std::string&, CRefCounter*)>(
                   &CNotificationCenter::PostNotification))
          .def("AddObserver", &CNotificationCenter::AddObserver)
          .def("RemoveObserver", &CNotificationCenter::RemoveObserver),
      luabind::class_<Tamberin::CNotificationCenterImpl, luabind::bases<CNotificationCenter>>(
          "NotificationCenterImpl")];
  luabind::globals(L)["NotificationCenter"] = CNotificationCenter::Instance();
}
