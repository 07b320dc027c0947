// The notification centre's observers, in registration order. A post walks a copy of the list,
// so observers may add or remove observers while they are called.
#pragma once

#include <string>
#include <vector>

#include "Tamberin/Core/Notifications/CNotificationCenter.h"

namespace Tamberin {

class CNotificationCenterImpl : public CNotificationCenter {
 public:
  using CNotificationCenter::PostNotification;

  // A null notification or one without a name reaches nobody.
  void PostNotification(const CPointer<CNotification>& notification) override;
  // A null callback is ignored; the same callback may be added twice and then runs twice.
  void AddObserverHandler(CNotificationCallback* callback, const std::string& name, CRefCounter* object) override;
  void RemoveObserver(CRefCounter* target) override;
  void RemoveAllObservers() override;

 private:
  std::vector<CPointer<CNotificationHandler>> handlers_;
};

}  // namespace Tamberin
