/*
 * Passes dt on while the duration and the run time both last; Reset refills the run time for a
 * repeat.
 */
#include "Tamberin/Core/Timer/TimeDependentAction.h"

namespace Tamberin {

bool TimeDependentAction::Tick(float dt) {
  if (!IAction::Tick(dt) || runTime_ < 0) return false;
  runTime_ -= dt;
  callback_(dt);
  return true;
}

void TimeDependentAction::Reset() {
  IAction::Reset();
  runTime_ = runTimeReset_;
}

}  // namespace Tamberin
