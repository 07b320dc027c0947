// Core/Notifications/: the notification centre. Depends on Script/ and luabind.
//
// The notification centre: senders post a name and the object it concerns; observers, global Lua
// functions named at registration, are called with every notification their filters let through.
// This is the interface; CNotificationCenterImpl keeps the observers.
#pragma once

#include <string>

#include "Tamberin/Core/Notifications/CNotificationHandler.h"

namespace Tamberin {

class CNotificationCenter : public CRefCounter {
 public:
  // The process's centre, made on first use and never destroyed.
  static CNotificationCenter* Instance();

  // Wraps the name and object into a notification and posts it; the notification names the
  // object only during the post.
  void PostNotification(const std::string& name, CRefCounter* object);

  virtual void PostNotification(const CPointer<CNotification>& notification);
  // Registers the global Lua function of that name as an observer.
  void AddObserver(const std::string& functionName, const std::string& name, CRefCounter* object);
  virtual void AddObserverHandler(CNotificationCallback* callback, const std::string& name, CRefCounter* object);
  // Removes the observers whose callback acts for the target.
  virtual void RemoveObserver(CRefCounter* target);
  // Removes every observer: a fresh start for what comes next (tests).
  virtual void RemoveAllObservers();
};

}  // namespace Tamberin
