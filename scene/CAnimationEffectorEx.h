// The key-frame effector that scripts use: a start delay, and a life-time window that shows its
// parent only while the track time lies inside it.
#pragma once

#include "scene/CAnimationEffector.h"

namespace Tamberin {

class CAnimationEffectorEx : public OrrinFramework::CAnimationEffector {
 public:
  CAnimationEffectorEx();
  ~CAnimationEffectorEx() override;

  void Update(float dt) override;

  void SetLifeTime(float from, float to);
  // Shows the start (end) values at once; the track moves once the delay has run out.
  void PlayAt(float delay);
  void SetToStart();
  void SetToFinish();

  // The life-time window moved by the start delay still to run.
  float GetWindowStart() const { return from_ + RemainingDelay(); }
  float GetWindowEnd() const { return to_ + RemainingDelay(); }

  // On while a composition element updates its own effector: the window then goes through the
  // element's own SetVisible.
  static void SetCompositionSwitch(bool on);
  static bool IsCompositionSwitchOn();

 private:
  void ApplyLifeTime();
  float RemainingDelay() const { return delayPending_ ? delay_ : 0.0f; }

  bool delayPending_ = false;
  bool lifeTimeWindow_ = false;
  float delay_ = 0.0f;
  float from_ = 0.0f;
  float to_ = 0.0f;
};

}  // namespace Tamberin
