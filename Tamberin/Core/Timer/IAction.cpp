#include "Tamberin/Core/Timer/IAction.h"

#include <utility>

namespace Tamberin {

void IAction::Update(float dt) {
  if (delay_ > 0) {
    delay_ -= dt;
    return;
  }
  if (Tick(dt)) return;
  if (!repeat_) {
    Remove();
    return;
  }
  if (countdown_ > 0) {
    countdown_ -= dt;
    return;
  }
  if (countdown_ < 0) {
    // The overshoot becomes a negative delay, so the next frame ticks at once.
    delay_ = countdown_;
    countdown_ = 0;
    if (duration_ < 0) duration_ = 0;
  }
  Reset();
}

bool IAction::Tick(float dt) {
  if (duration_ == kUnlimited) return true;
  if (duration_ >= 0) {
    duration_ -= dt;
    return true;
  }
  return false;
}

void IAction::Remove() {
  // The callback erases this action's entry, which may hold the last other reference to it.
  std::function<void()> removal = std::move(removal_);
  removal_ = nullptr;
  if (removal) removal();
}

}  // namespace Tamberin
