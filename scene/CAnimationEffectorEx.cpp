/*
 * Runs the base key-frame track after a start delay and ties the parent's visibility to a window
 * of track time. PlayAt shows the start or end values at once, then Update counts the delay down
 * before advancing the track. Every update and reset ends in ApplyLifeTime, which shows the parent
 * only while from ≤ t ≤ to. A file-wide switch sends that visibility to a composition element's
 * own SetVisible.
 */
#include "scene/CAnimationEffectorEx.h"

#include "scene/CCompositionElement.h"

namespace Tamberin {

namespace {
bool compositionSwitch = false;
}

CAnimationEffectorEx::CAnimationEffectorEx() = default;
CAnimationEffectorEx::~CAnimationEffectorEx() = default;

void CAnimationEffectorEx::SetCompositionSwitch(bool on) { compositionSwitch = on; }
bool CAnimationEffectorEx::IsCompositionSwitchOn() { return compositionSwitch; }

void CAnimationEffectorEx::SetLifeTime(float from, float to) {
  lifeTimeWindow_ = true;
  from_ = from;
  to_ = to;
  // The track only grows to reach the window's end: a window ending at 5 on a 3-second track makes
  // it 5 seconds long.
  if (to > GetAnimationTime()) SetAnimationTime(to);
}

void CAnimationEffectorEx::PlayAt(float delay) {
  delay_ = delay;
  delayPending_ = true;
  if (!GetParent()) return;
  PrepareKeys();
  // The start values show at once; the life-time window waits for the first update after the
  // delay.
  if (GetMode() & kBackwards)
    CAnimationEffector::SetToFinish();
  else
    CAnimationEffector::SetToStart();
  Go();
}

void CAnimationEffectorEx::SetToStart() {
  CAnimationEffector::SetToStart();
  ApplyLifeTime();
}

void CAnimationEffectorEx::SetToFinish() {
  CAnimationEffector::SetToFinish();
  ApplyLifeTime();
}

void CAnimationEffectorEx::Update(float dt) {
  if (delayPending_) {
    delay_ -= dt;
    // The overshoot is not carried over: with 0.1 s left and dt 0.25, the base update still gets
    // the full 0.25.
    if (delay_ > 0.0f) return;
    delayPending_ = false;
  }
  CAnimationEffector::Update(dt);
  ApplyLifeTime();
}

void CAnimationEffectorEx::ApplyLifeTime() {
  OrrinFramework::CEntity* parent = GetParent();
  if (!lifeTimeWindow_ || !parent) return;
  const float t = GetCurrentTime();
  const bool inside = t >= from_ && t <= to_;
  if (compositionSwitch) {
    if (auto* element = dynamic_cast<CCompositionElement*>(parent))
      element->SetVisible(inside);
    else
      parent->SetVisible(inside);
  } else if (inside != parent->IsVisible()) {
    parent->SetVisible(inside);
  }
}

}  // namespace Tamberin
