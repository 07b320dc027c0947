// A counted handle on a `CValueHolder`: it holds one use of the value while it points at the
// holder. With an owner, giving a use back goes through the owner's release member, which takes
// the use away under the owner's own lock and frees the value when none is left; so a cache can
// never free a holder it has just handed out to another thread. Without an owner the last use
// deletes the holder.
#pragma once

#include <cstdint>
#include <mutex>
#include <utility>

#include "Tamberin/Core/Resources/CValueHolder.h"

namespace Tamberin {

template <class T, class Owner>
class CValueHolderPointer {
 public:
  using Holder = CValueHolder<T>;
  // Takes one use away and returns the uses left; frees the value at 0.
  using ReleaseMember = int32_t (Owner::*)(Holder*);

  CValueHolderPointer() = default;
  CValueHolderPointer(Holder* holder, Owner* owner, ReleaseMember release)
      : holder_(holder), owner_(owner), release_(release) {
    if (holder_) holder_->AddUse();
  }
  CValueHolderPointer(const CValueHolderPointer& other) {
    std::lock_guard<std::mutex> lock(other.mutex_);
    holder_ = other.holder_;
    owner_ = other.owner_;
    release_ = other.release_;
    if (holder_) holder_->AddUse();
  }
  CValueHolderPointer& operator=(const CValueHolderPointer& other) {
    if (this == &other) return *this;
    CValueHolderPointer copy(other);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::swap(holder_, copy.holder_);
      std::swap(owner_, copy.owner_);
      std::swap(release_, copy.release_);
    }
    return *this;  // the copy gives back the use this handle held
  }
  virtual ~CValueHolderPointer() {
    std::lock_guard<std::mutex> lock(mutex_);
    ReleaseLocked();
  }

  void AddRef() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (holder_) holder_->AddUse();
  }
  // One use less; the handle lets go of the holder only when that was the last use.
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    ReleaseLocked();
  }
  // A null value for an empty handle.
  T Get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return holder_ ? holder_->GetValue() : T();
  }
  bool IsEmpty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return holder_ == nullptr;
  }

 private:
  void ReleaseLocked() {
    if (!holder_) return;
    int32_t left = 0;
    if (owner_ && release_) {
      left = (owner_->*release_)(holder_);
    } else if ((left = holder_->ReleaseUse()) == 0) {
      delete holder_;
    }
    if (left == 0) holder_ = nullptr;
  }

  Holder* holder_ = nullptr;
  Owner* owner_ = nullptr;
  ReleaseMember release_ = nullptr;
  mutable std::mutex mutex_;
};

}  // namespace Tamberin
