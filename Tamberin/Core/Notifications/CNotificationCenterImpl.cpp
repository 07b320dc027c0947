/*
 * Keeps observers as counted handlers in registration order. A post offers the notification to
 * each of them. Removal marks handlers unregistered before dropping them from the list.
 */
#include "Tamberin/Core/Notifications/CNotificationCenterImpl.h"

#include <algorithm>

namespace Tamberin {

void CNotificationCenterImpl::PostNotification(const CPointer<CNotification>& notification) {
  if (!notification || notification->GetName().empty()) return;
  // The copied handles keep removed handlers alive until the loop ends.
  const std::vector<CPointer<CNotificationHandler>> snapshot = handlers_;
  for (const CPointer<CNotificationHandler>& handler : snapshot) handler->Offer(notification);
}

void CNotificationCenterImpl::AddObserverHandler(CNotificationCallback* callback, const std::string& name,
                                                 CRefCounter* object) {
  if (!callback) return;
  handlers_.emplace_back(new CNotificationHandler(callback, name, object));
}

void CNotificationCenterImpl::RemoveObserver(CRefCounter* target) {
  if (!target) return;
  auto acts = [target](const CPointer<CNotificationHandler>& handler) {
    if (handler->GetCallback()->GetTarget() != target) return false;
    // Unregistering here makes a post already walking its copy skip this handler.
    handler->Unregister();
    return true;
  };
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), acts), handlers_.end());
}

void CNotificationCenterImpl::RemoveAllObservers() {
  for (const CPointer<CNotificationHandler>& handler : handlers_) handler->Unregister();
  handlers_.clear();
}

}  // namespace Tamberin
