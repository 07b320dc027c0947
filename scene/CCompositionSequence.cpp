/*
 * Runs a timeline over the elements it holds. AddElement takes ownership of an element through its
 * lifeline owner mark and a counted handle. Play resolves parent links registered by name,
 * stretches each element's animation to the sequence duration, resets everything to the start and
 * unpauses. Update then advances currentTime_ by the speed-scaled step, handles the end by
 * looping, destroying or stopping, and steps each element that is not paused. Render draws the
 * list back to front inside the clipper's scissor and passes down opacity and blend color. Parent
 * names wait in parentInfo_ until a play, update or draw, so they may be registered before their
 * elements are added.
 */
#include "scene/CCompositionSequence.h"

#include <algorithm>

#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CScriptInvocationArg.h"
#include "scene/EntityManager.h"

namespace Tamberin {

// Stop sets the entity-level pause, which is separate from the sequence's own paused_ flag that
// Pause and Resume toggle; Play lifts it through Go.
CCompositionSequence::CCompositionSequence() : CCompositionElement(nullptr) { Stop(); }

// Releasing the counted handles here may delete any element whose last handle this was.
CCompositionSequence::~CCompositionSequence() {
  endAction_ = nullptr;
  parentInfo_.clear();
  elements_.clear();
}

// registered_ makes joining happen at most once, and AddElement clears it when this sequence is
// nested in another.
void CCompositionSequence::OnAttached() {
  if (registered_) return;
  OrrinFramework::EntityManager* manager = GetManager();
  if (!manager) return;
  // A held sequence is drawn by its holder: handing it to the manager too would free it twice.
  const void* owner = GetLifeline().GetOwner();
  // An unowned sequence, or one the manager owns, joins; one owned by another sequence stays out.
  if (owner && owner != manager) return;
  registered_ = true;
  manager->Add(this);
}

// Searches depth first, using dynamic_cast to find nested sequences; AddElement refuses cycles, so
// the recursion always ends.
bool CCompositionSequence::Holds(const CCompositionElement* element) const {
  for (const CPointer<CCompositionElement>& held : elements_) {
    if (held.Get() == element) return true;
    const auto* nested = dynamic_cast<const CCompositionSequence*>(held.Get());
    if (nested && nested->Holds(element)) return true;
  }
  return false;
}

bool CCompositionSequence::AddElement(CCompositionElement* element) {
  if (!element) return false;
  auto* sequence = dynamic_cast<CCompositionSequence*>(element);
  // Adding a sequence that already holds this one, at any depth, would close a loop that Update,
  // Render and Holds would recurse around without end.
  if (element == this || (sequence && sequence->Holds(this))) {
    CGameLog::Instance().Warning("AddElement: \"" + element->GetName() + "\" cannot be added to the sequence \"" +
                                 GetName() + "\": it holds this sequence.");
    return false;
  }
  // The owner mark decides: the manager gives up one it keeps or that waits to join it (also while
  // it deletes what it holds); another sequence, this one, or the manager once the element joined
  // it refuses.
  OrrinFramework::EntityManager::HandOver(element);
  element->GetLifeline().RefuseOtherOwner("AddElement");
  // Clearing the flag makes IsDrawnByManager false, so the UpdateRenderList call below takes the
  // nested sequence out of the manager's list.
  if (sequence) sequence->registered_ = false;
  // The mark is set only after RefuseOtherOwner has run, because setting it first would make that
  // check find this sequence as an owner and throw.
  element->GetLifeline().SetOwner(this);
  // List order sets draw order: Render walks the list in reverse, so the first element added ends
  // up on top.
  elements_.emplace_back(element);
  // A sequence that entered the render list while pending leaves it.
  element->UpdateRenderList();
  return true;
}

// A null element or one that is not held matches nothing. A match loses its owner mark, and its
// handle is released only when removed goes out of scope, after the erase.
void CCompositionSequence::RemoveElement(CCompositionElement* element) {
  // The last handle may delete the element: take them out of the list first.
  std::vector<CPointer<CCompositionElement>> removed;
  for (auto it = elements_.begin(); it != elements_.end();) {
    if (it->Get() == element) {
      element->GetLifeline().SetOwner(nullptr);
      removed.push_back(*it);
      it = elements_.erase(it);
    } else {
      ++it;
    }
  }
}

// Searches direct elements only and returns the first name match, so the earliest of several
// elements with the same name wins; returns null when none match.
CCompositionElement* CCompositionSequence::GetElementByName(const std::string& name) const {
  for (const CPointer<CCompositionElement>& element : elements_)
    if (element->GetName() == name) return element.Get();
  return nullptr;
}

// Empty names and self-parenting are ignored; registering the same child again replaces its
// earlier parent.
void CCompositionSequence::RegisterParentInfo(const std::string& child, const std::string& parent) {
  if (child.empty() || parent.empty() || child == parent) return;
  parentInfo_[child] = parent;
}

// Both names must match direct elements. Pairs that do not resolve are still dropped by the clear
// and are never retried.
void CCompositionSequence::ResolveParentInfo() {
  if (parentInfo_.empty()) return;
  for (const auto& [childName, parentName] : parentInfo_) {
    CCompositionElement* child = GetElementByName(childName);
    CCompositionElement* parent = GetElementByName(parentName);
    if (child && parent) child->SetParentElement(parent);
  }
  parentInfo_.clear();
}

// Animations only ever grow, never shrink: with duration 2.5, an element at 1.0 becomes 2.5 and
// one at 3.0 stays 3.0.
void CCompositionSequence::ExtendElementDurations() {
  if (!durationSet_) return;
  for (const CPointer<CCompositionElement>& element : elements_) {
    CAnimationEffectorEx* effector = element->GetEffector();
    effector->SetAnimationTime(std::max(effector->GetAnimationTime(), duration_));
  }
}

// Without this call durationSet_ stays false, so Update never advances currentTime_ and never
// reaches the end.
void CCompositionSequence::SetDuration(float seconds) {
  duration_ = seconds;
  durationSet_ = true;
}

// speedOn_ is set only when the value changes and then stays set. For example, speed 2 and dt
// 0.016 give a step of 0.032.
void CCompositionSequence::SetSpeed(float speed) {
  if (speed == speed_) return;
  speed_ = speed;
  speedOn_ = true;
}

// Only a true value travels down to the elements; clearing the flag clears this sequence's own
// flag alone.
void CCompositionSequence::SetTransformDirty(bool dirty) {
  CCompositionElement::SetTransformDirty(dirty);
  if (!dirty) return;
  for (const CPointer<CCompositionElement>& element : elements_) element->SetTransformDirty(true);
}

void CCompositionSequence::SetVisible(bool visible) {
  if (GetParentElement())
    CCompositionElement::SetVisible(visible);
  else
    CEntity::SetVisible(visible);
}

// The order matters: parent links and durations are settled before Reset puts the clock and the
// elements back at 0, and Go then unpauses.
void CCompositionSequence::Play() {
  ResolveParentInfo();
  ExtendElementDurations();
  Reset(false);
  Go();
}

// Play runs at once, so the elements are reset immediately; the delay holds back only Update.
void CCompositionSequence::PlayWithDelay(float delay) {
  delay_ = delay;
  delayPending_ = true;
  Play();
}

// Rewind caps the clock at the duration. With duration 3, PlayFrom(5) leaves currentTime_ at 3,
// and with the duration set, the next update with a positive dt ends the run.
void CCompositionSequence::PlayFrom(float from, float pauseAt) {
  currentTime_ = from;
  pausePoint_ = pauseAt;
  // The check keeps Resume on its flag-clearing branch, so it does not restart through Play.
  if (paused_) Resume();
  Rewind(currentTime_);
  Go();
}

void CCompositionSequence::Resume() {
  if (paused_)
    paused_ = false;
  else
    Play();
}

// Lua's Rewind(true) or Rewind(false) reaches this: the clock goes to duration_ or 0 after the
// base and every element are reset.
void CCompositionSequence::Reset(bool toEnd) {
  CCompositionElement::Reset(toEnd);
  for (const CPointer<CCompositionElement>& element : elements_) element->Reset(toEnd);
  currentTime_ = toEnd ? duration_ : 0.0f;
}

// The zero-length update applies the effector's new time without advancing it. The clock is capped
// above by duration_ but not floored, so a negative time stays negative.
void CCompositionSequence::Rewind(float time) {
  GetEffector()->SetCurrentTime(time);
  CCompositionElement::Update(0.0f);
  GetEffector()->Go();
  for (const CPointer<CCompositionElement>& element : elements_) element->Rewind(time);
  currentTime_ = std::min(time, duration_);
}

void CCompositionSequence::SetEndAction(EndAction* action) { endAction_ = action; }

void CCompositionSequence::SetEndAction(const std::string& functionName) {
  SetEndAction(new CScriptInvocationArg<CCompositionSequence*>(functionName));
}

void CCompositionSequence::SetEndAction(const std::string& methodName, const luabind::object& object) {
  SetEndAction(new CScriptInvocationArg<CCompositionSequence*>(methodName, object));
}

void CCompositionSequence::RunEndAction() {
  // The script may set another end action while this one runs.
  const CPointer<EndAction> action = endAction_;
  if (action) action->Invoke(this);
}

// Uses the remove_if and erase idiom; erasing releases the handles of the destroyed elements.
void CCompositionSequence::DropDestroyedElements() {
  elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                 [](const CPointer<CCompositionElement>& element) { return element->IsDestroyed(); }),
                  elements_.end());
}

void CCompositionSequence::Update(float dt) {
  // The overshoot is not carried over: with delay 0.5 and dt 0.3, the first frame leaves 0.2 and
  // returns, and the next leaves -0.1, clears the flag and runs with the full dt.
  if (delayPending_) {
    delay_ -= dt;
    if (delay_ > 0.0f) return;
    delayPending_ = false;
  }
  // paused_ freezes the clock and the elements alike.
  if (paused_) return;
  // The base element advances by the raw dt, not by the speed-scaled step.
  CCompositionElement::Update(dt);
  const float step = speedOn_ ? speed_ * dt : dt;
  // When invisible, the base update has already run, but the clock and the elements stay frozen.
  if (!IsElementVisible()) return;

  if (durationSet_) {
    currentTime_ += step;
    // The test is strict: with duration 1, a clock landing exactly on 1.0 runs one more frame
    // before the end.
    if (currentTime_ > duration_) {
      // Looping drops the overshoot and skips the end action.
      if (cyclic_) {
        for (const CPointer<CCompositionElement>& element : elements_) element->Reset(false);
        currentTime_ = 0.0f;
        Go();
      } else if (destroysOnEnd_) {
        RunEndAction();
        Destroy();
      } else {
        // Stopping first lets an end action call Play to restart; stopping after the action would
        // undo that.
        Stop();
        RunEndAction();
      }
      // On the ending frame the elements are not updated.
      return;
    }
    // Reaching the pause point pauses from the next frame on, and this frame's elements still
    // update. With pauseAt 2.0, the frame that carries the clock from 1.99 to 2.01 pauses.
    if (pausePoint_ != -1.0f && currentTime_ >= pausePoint_) {
      pausePoint_ = -1.0f;
      paused_ = true;
    }
  }

  ResolveParentInfo();
  // Destroyed elements are dropped before the copy below is taken, so none of them is stepped.
  DropDestroyedElements();
  // Held for the walk: a nested end action may remove elements from this list.
  const std::vector<CPointer<CCompositionElement>> elements = elements_;
  // Each element gets the scaled step; elements paused themselves or through an ancestor are
  // skipped.
  for (const CPointer<CCompositionElement>& element : elements)
    if (!element->IsPaused()) element->Update(step);
}

void CCompositionSequence::Render() {
  ResolveParentInfo();
  // When UpdateTransform reports a change, the elements are marked dirty so they recompute against
  // the new transform.
  if (UpdateTransform())
    for (const CPointer<CCompositionElement>& element : elements_) element->SetTransformDirty(true);

  const float factor = GetOpacityFactor();
  const float screenOpacity = factor * GetScrOpacity();
  // With parent opacity in play, factor 0.5 and screen opacity 0.015 give 0.0075, below 0.01, so
  // nothing is drawn.
  if (factor < 0.01f || (considerParentOpacity_ && screenOpacity < 0.01f)) return;
  // When clipping fails, nothing is drawn and the reset below is skipped.
  if (!ApplyClipping()) return;
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    CCompositionElement* element = it->Get();
    if (!element->IsElementVisible()) continue;
    // The element's factor is overwritten on every draw, so whatever it held before is lost.
    if (considerParentOpacity_) element->SetOpacityFactor(screenOpacity);
    if (IsUsingBlendColor()) element->SetBlendColor(GetBlendColor());
    element->Render();
  }
  if (IsClippingEnabled()) ResetScreenClipping();
}

CCompositionSequence* CreateCompositionSequence() {
  auto* sequence = new CCompositionSequence();
  // When no manager is reachable, the sequence is returned without being kept.
  if (OrrinFramework::EntityManager* manager = sequence->GetManager()) manager->Keep(sequence);
  return sequence;
}

}  // namespace Tamberin
