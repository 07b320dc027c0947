/*
 * Counts the hint's countdown down to zero, never below it; a clicked target zeroes it.
 */
#include "src/Level/Hint.h"

namespace Tamberin {

Hint::Hint() {
  Hide();
  Stop();
}

Hint::~Hint() = default;

void Hint::Update(float dt) {
  if (countdown_ > 0.0f) countdown_ = dt < countdown_ ? countdown_ - dt : 0.0f;
}

void Hint::OnTargetClicked() { countdown_ = 0.0f; }

}  // namespace Tamberin
