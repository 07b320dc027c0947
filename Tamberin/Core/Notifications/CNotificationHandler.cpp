/*
 * Stores an observer's callback and filters. Offer checks registration, then the name, then the
 * object by address alone, and only then invokes the callback.
 */
#include "Tamberin/Core/Notifications/CNotificationHandler.h"

namespace Tamberin {

CNotificationHandler::CNotificationHandler(CNotificationCallback* callback, const std::string& name,
                                           const CRefCounter* object)
    : callback_(callback), name_(name), object_(object) {}

void CNotificationHandler::Offer(const CPointer<CNotification>& notification) {
  if (!registered_) return;
  if (!name_.empty() && name_ != notification->GetName()) return;
  if (object_ && object_ != notification->GetObject()) return;
  callback_->Invoke(notification);
}

}  // namespace Tamberin
