// One observer of the notification centre: a callback and the filters a notification must pass.
#pragma once

#include <string>

#include "Tamberin/Core/Script/CInvocationArg.h"
#include "Tamberin/Core/Notifications/CNotification.h"
#include "Tamberin/Core/Script/CPointer.h"

namespace Tamberin {

using CNotificationCallback = CInvocationArg<CPointer<CNotification>>;

class CNotificationHandler : public CRefCounter {
 public:
  // An empty name matches every name, a null object every object. The object is only compared,
  // never used.
  CNotificationHandler(CNotificationCallback* callback, const std::string& name, const CRefCounter* object);

  // Calls the callback when the notification passes both filters and the handler is still
  // registered.
  void Offer(const CPointer<CNotification>& notification);
  CNotificationCallback* GetCallback() const { return callback_.Get(); }
  // A handler taken off the centre's list during a post is offered nothing more.
  void Unregister() { registered_ = false; }

 private:
  CPointer<CNotificationCallback> callback_;
  std::string name_;
  const CRefCounter* object_;
  bool registered_ = true;
};

}  // namespace Tamberin
