// A timed action that calls a function of no arguments on each tick.
#pragma once

#include <functional>

#include "Tamberin/Core/Timer/IAction.h"

namespace Tamberin {

class Action : public IAction {
 public:
  using Callback = std::function<void()>;

  Action(Callback callback, float delay, bool repeat, float interval, float duration)
      : IAction(delay, repeat, interval, duration), callback_(std::move(callback)) {}

 protected:
  bool Tick(float dt) override;

 private:
  Callback callback_;
};

}  // namespace Tamberin
