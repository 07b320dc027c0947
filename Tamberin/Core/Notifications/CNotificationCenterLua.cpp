// Lua names of the notification centre. Observers receive the notification as a counted handle,
// so a script may keep it after the post; the object it names may be gone by then, so a reference
// to the object fails once the post is over.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Notifications/CNotificationCenterImpl.h"
#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"

namespace {

using Tamberin::CNotification;
using Tamberin::CRefCounter;

Tamberin::CCheckedHandle<CRefCounter> GetObject(const CNotification& notification) {
  return Tamberin::CCheckedHandle<CRefCounter>(notification.GetObject(), notification.GetObjectLifeline().Watch());
}

}  // namespace

void BindCNotificationCenter() {
  using Tamberin::CNotificationCenter;
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  luabind::module(L)[
      luabind::class_<CNotification>("CNotification")
          .def("GetName", &CNotification::GetName)
          .def("GetObject", &GetObject),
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
