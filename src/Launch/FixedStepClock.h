// A clock that only moves when the main loop waits for it: every wait for the next millisecond
// moves it on by one whole frame step, so each frame sees exactly that step, however fast or slow
// the machine runs. Test runs use it for frames that repeat exactly.
#pragma once

#include "platform/Clock.h"

namespace Tamberin {

class FixedStepClock final : public platform::Clock {
 public:
  explicit FixedStepClock(uint32_t stepMilliseconds) : step_(stepMilliseconds ? stepMilliseconds : 1) {}

  uint32_t Milliseconds() override { return now_; }
  void Sleep(uint32_t ms) override { now_ += ms; }
  void Spin() override { now_ += step_; }

 private:
  uint32_t step_;
  uint32_t now_ = 1000;
};

}  // namespace Tamberin
