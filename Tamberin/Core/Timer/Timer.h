// Core/Timer/: timers and timed actions. Depends on Script/ (actions that call Lua) and luabind.
//
// Deferred work for one owner (a screen, the play field, the game manager): actions added with a
// delay run when it has passed. The owner calls Update each frame unless it has paused the timer;
// the timer itself never looks at the paused flag.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "Tamberin/Core/Script/CLifeline.h"
#include "Tamberin/Core/Timer/Action.h"
#include "Tamberin/Core/Timer/TimeDependentAction.h"

namespace Tamberin {

class Timer {
 public:
  Timer() = default;
  // Clears; an update pass under way (the owner destroyed from a callback) runs no further action.
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Appends an action. A duration of -1 counts as 0: one call when the delay is over. The label
  // (the caller's source location) and the flag are not used.
  std::shared_ptr<IAction> Add(Action::Callback callback, float delay, const std::string& label, bool repeat,
                               float interval, float duration, bool flag);
  std::shared_ptr<IAction> Add(TimeDependentAction::Callback callback, float delay, float runTime,
                               const std::string& label, bool repeat, float interval, float duration, bool flag);

  // Updates each action once, in order, from a snapshot of the list: actions added meanwhile
  // wait for the next update, and actions removed meanwhile are still updated in this one.
  void Update(float dt);
  // Removes every action.
  void Clear();

  bool IsPaused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  size_t Count() const { return actions_.size(); }
  // A script's reference to the timer fails once the owner deleted it.
  const CLifeline& GetLifeline() const { return lifeline_; }

 private:
  std::shared_ptr<IAction> Append(std::shared_ptr<IAction> action);

  std::list<std::shared_ptr<IAction>> actions_;
  bool paused_ = false;
  // Cleared by the destructor; an update pass holds a copy to notice it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  CLifeline lifeline_;
};

}  // namespace Tamberin
