// A timed action that hands the frame time to its function on each tick, for as long as its run
// time lasts; a repeat starts the run time afresh.
#pragma once

#include <functional>

#include "Tamberin/Core/Timer/IAction.h"

namespace Tamberin {

class TimeDependentAction : public IAction {
 public:
  using Callback = std::function<void(float)>;

  TimeDependentAction(Callback callback, float delay, float runTime, bool repeat, float interval, float duration)
      : IAction(delay, repeat, interval, duration),
        callback_(std::move(callback)),
        runTime_(runTime),
        runTimeReset_(runTime) {}

 protected:
  bool Tick(float dt) override;
  void Reset() override;

 private:
  Callback callback_;
  float runTime_;
  float runTimeReset_;
};

}  // namespace Tamberin
