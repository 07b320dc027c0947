// A pointer to an entity that the entity manager may delete meanwhile: it reads as null once the
// entity is gone.
#pragma once

#include <memory>

namespace Tamberin {

template <class T>
class CWatchedPointer {
 public:
  CWatchedPointer() = default;
  CWatchedPointer(T* object) : object_(object) {  // NOLINT: stands in for the bare pointer
    if (object) life_ = object->GetLifeline().Watch();
  }

  T* Get() const { return life_.expired() ? nullptr : object_; }
  operator T*() const { return Get(); }  // NOLINT
  T* operator->() const { return Get(); }

 private:
  T* object_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace Tamberin
