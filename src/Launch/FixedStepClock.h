// A clock that only moves when the main loop waits for it: every wait for the next millisecond
// moves it on by one whole frame step, so each frame sees exactly that step, however fast or slow
// the machine runs. Test runs use it for frames that repeat exactly.
#pragma once

#include <functional>
#include <utility>

#include "platform/Clock.h"

namespace Tamberin {

class FixedStepClock final : public platform::Clock {
 public:
  // `moved` hears every move by its milliseconds, so what keeps time beside the clock (the sound)
  // moves exactly as far.
  explicit FixedStepClock(uint32_t stepMilliseconds, std::function<void(uint32_t)> moved = nullptr)
      : step_(stepMilliseconds ? stepMilliseconds : 1), moved_(std::move(moved)) {}

  uint32_t Milliseconds() override { return now_; }
  void Sleep(uint32_t ms) override { Move(ms); }
  void Spin() override { Move(step_); }

 private:
  void Move(uint32_t ms) {
    now_ += ms;
    if (moved_) moved_(ms);
  }

  uint32_t step_;
  std::function<void(uint32_t)> moved_;
  uint32_t now_ = 1000;
};

}  // namespace Tamberin
