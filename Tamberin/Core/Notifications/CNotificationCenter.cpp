/*
 * Base notification centre: Instance always returns one CNotificationCenterImpl, whose overrides
 * replace the empty virtual members here. Posting by name wraps the arguments in a notification
 * and dispatches it through the virtual overload. AddObserver turns a Lua function name into a
 * script callback for AddObserverHandler.
 */
#include "Tamberin/Core/Notifications/CNotificationCenter.h"

#include "Tamberin/Core/Notifications/CNotificationCenterImpl.h"
#include "Tamberin/Core/Script/CScriptInvocationArg.h"

namespace Tamberin {

CNotificationCenter* CNotificationCenter::Instance() {
  static CNotificationCenter* const centre = new CNotificationCenterImpl;
  return centre;
}

void CNotificationCenter::PostNotification(const std::string& name, CRefCounter* object) {
  // This handle keeps the notification alive through the dispatch, even if no observer keeps its
  // own.
  const CPointer<CNotification> notification(CNotification::Create(name, object));
  PostNotification(notification);
  // Runs only after every observer has returned, so a script that keeps the notification later
  // sees a null object and a renewed lifeline.
  notification->ClearObject();
}

void CNotificationCenter::PostNotification(const CPointer<CNotification>&) {}

void CNotificationCenter::AddObserver(const std::string& functionName, const std::string& name, CRefCounter* object) {
  // Held here too, so the callback goes when no observer list keeps it.
  CPointer<CNotificationCallback> callback(new CScriptInvocationArg<CPointer<CNotification>>(functionName));
  AddObserverHandler(callback.Get(), name, object);
}

void CNotificationCenter::AddObserverHandler(CNotificationCallback*, const std::string&, CRefCounter*) {}

void CNotificationCenter::RemoveObserver(CRefCounter*) {}

void CNotificationCenter::RemoveAllObservers() {}

}  // namespace Tamberin
