/*
 * Holds shared actions in a list, and gives each one a callback that erases its own entry, so an
 * action can leave at any point. Update walks a copy of the list and stops once the timer is
 * destroyed.
 */
#include "Tamberin/Core/Timer/Timer.h"

#include <vector>

namespace Tamberin {

namespace {

// -1 becomes 0: the first tick drives the duration below zero, and the next tick ends the action.
float Duration(float duration) { return duration == -1.0f ? 0.0f : duration; }

}  // namespace

// alive_ is set to false before Clear, so an Update pass still on the stack stops at its next
// action.
Timer::~Timer() {
  *alive_ = false;
  Clear();
}

std::shared_ptr<IAction> Timer::Add(Action::Callback callback, float delay, const std::string&, bool repeat,
                                    float interval, float duration, bool) {
  return Append(std::make_shared<Action>(std::move(callback), delay, repeat, interval, Duration(duration)));
}

std::shared_ptr<IAction> Timer::Add(TimeDependentAction::Callback callback, float delay, float runTime,
                                    const std::string&, bool repeat, float interval, float duration, bool) {
  return Append(
      std::make_shared<TimeDependentAction>(std::move(callback), delay, runTime, repeat, interval, Duration(duration)));
}

std::shared_ptr<IAction> Timer::Append(std::shared_ptr<IAction> action) {
  const auto entry = actions_.insert(actions_.end(), action);
  // A list iterator stays valid until its own erase.
  action->removal_ = [this, entry] { actions_.erase(entry); };
  return action;
}

void Timer::Update(float dt) {
  const std::vector<std::shared_ptr<IAction>> snapshot(actions_.begin(), actions_.end());
  const std::shared_ptr<bool> alive = alive_;
  for (const auto& action : snapshot) {
    if (!*alive) return;
    action->Update(dt);
  }
}

void Timer::Clear() {
  while (!actions_.empty()) actions_.front()->Remove();
}

}  // namespace Tamberin
