// A clock that moves only when told to: Sleep advances it, and so does each spin of a busy wait.
#pragma once

#include <functional>

#include "platform/Clock.h"

namespace platform {

class FakeClock final : public Clock {
 public:
  uint32_t Milliseconds() override { return now_; }
  void Sleep(uint32_t ms) override {
    now_ += ms;
    slept_ += ms;
  }
  void Spin() override { ++now_; }

  void Set(uint32_t now) { now_ = now; }
  void Advance(uint32_t ms) { now_ += ms; }
  uint32_t TotalSlept() const { return slept_; }

 private:
  uint32_t now_ = 1000;
  uint32_t slept_ = 0;
};

}  // namespace platform
