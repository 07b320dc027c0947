// A shared value with a use count, handed out by counted handles (`CValueHolderPointer`). The
// holder never frees its value: whoever owns the cache does that when the uses run out.
#pragma once

#include <atomic>
#include <cstdint>

#include "Tamberin/Core/Script/CRefCounter.h"

namespace Tamberin {

template <class T>
class CValueHolder : public CRefCounter {
 public:
  explicit CValueHolder(T value) : value_(value) {}

  // Both return the count after the change.
  int32_t AddUse() { return uses_.fetch_add(1) + 1; }
  int32_t ReleaseUse() { return uses_.fetch_sub(1) - 1; }
  int32_t GetUseCount() const { return uses_.load(); }
  T GetValue() const { return value_; }
  // The owner freed the value while handles still hold the holder: they get a null one from now on.
  void Forget() { value_ = T(); }

 private:
  std::atomic<int32_t> uses_{0};
  T value_;
};

}  // namespace Tamberin
