// A named event about an optional object. The object is neither counted nor kept: it may be a
// control that only the entity manager keeps (a counted handle would delete it on letting go),
// and a script may hold the notification long after the object is gone, so the poster clears it
// once the observers have seen it.
#pragma once

#include <string>

#include "Tamberin/Core/Script/CLifeline.h"
#include "Tamberin/Core/Script/CRefCounter.h"

namespace Tamberin {

class CNotification : public CRefCounter {
 public:
  // A fresh notification, count 0: the poster's handle decides its life.
  static CNotification* Create(const std::string& name, CRefCounter* object);
  CNotification(const CNotification&) = delete;
  CNotification& operator=(const CNotification&) = delete;

  const std::string& GetName() const { return name_; }
  // Null once the post is over.
  CRefCounter* GetObject() const { return object_; }
  // Ends when the post is over: a script's reference to the object watches it.
  const CLifeline& GetObjectLifeline() const { return objectLife_; }
  void ClearObject() {
    object_ = nullptr;
    objectLife_.Renew();
  }

 private:
  CNotification(const std::string& name, CRefCounter* object) : name_(name), object_(object) {}

  std::string name_;
  CRefCounter* object_;
  CLifeline objectLife_;
};

}  // namespace Tamberin
