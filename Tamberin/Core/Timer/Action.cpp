/*
 * Calls the callback on each tick that the base duration rule still allows.
 */
#include "Tamberin/Core/Timer/Action.h"

namespace Tamberin {

bool Action::Tick(float dt) {
  if (!IAction::Tick(dt)) return false;
  callback_();
  return true;
}

}  // namespace Tamberin
