// A timeline that plays a set of composition elements together: it owns them (counted), advances
// its own clock with an optional speed, start delay and pause point, updates and draws them (the
// first added on top), and at the end of its duration loops, stops or destroys itself and calls a
// script end action. It is an element itself, so it can be moved, faded and nested, and a render
// clipper, so its elements can be clipped. It joins the entity manager the first time it is
// attached to a parent, unless another sequence holds it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <luabind/object.hpp>

#include "Tamberin/Core/Script/CInvocationArg.h"
#include "Tamberin/Core/Script/CPointer.h"
#include "scene/CCompositionElement.h"
#include "scene/CRenderClipper.h"

namespace Tamberin {

class CCompositionSequence : public CCompositionElement, public OrrinFramework::CRenderClipper {
 public:
  using EndAction = CInvocationArg<CCompositionSequence*>;

  // Paused: nothing updates it until it is played.
  CCompositionSequence();
  ~CCompositionSequence() override;

  void Update(float dt) override;
  void Render() override;
  void OnAttached() override;
  bool IsDrawnByManager() const override { return registered_; }
  void SetTransformDirty(bool dirty) override;
  // Nested under a parent element: the element's own visibility; otherwise the entity's flag.
  void SetVisible(bool visible) override;
  void Rewind(float time) override;
  void Reset(bool toEnd) override;

  // Takes an element still pending in the entity manager out of its hands. Refused with a
  // warning: the sequence itself, or a sequence that holds this one. Throws, naming the call, for
  // an element that already has an owner: a sequence (this one too) or, once it joined, the
  // manager.
  bool AddElement(CCompositionElement* element);
  void RemoveElement(CCompositionElement* element);
  CCompositionElement* GetElementByName(const std::string& name) const;
  // Resolved into parent-element links at the next play, update or draw.
  void RegisterParentInfo(const std::string& child, const std::string& parent);
  // True when the element is held here or by a sequence held here.
  bool Holds(const CCompositionElement* element) const;

  void SetDuration(float seconds);
  float GetDuration() const { return duration_; }
  float GetCurrentTime() const { return currentTime_; }
  float GetSpeed() const { return speed_; }
  // The speed applies only once it was changed.
  void SetSpeed(float speed);
  void SetCyclic(bool cyclic) { cyclic_ = cyclic; }
  bool IsCyclic() const { return cyclic_; }
  void SetDestroysOnEnd(bool destroys) { destroysOnEnd_ = destroys; }
  bool IsDestroysOnEnd() const { return destroysOnEnd_; }
  void SetConsiderParentOpacity(bool consider) { considerParentOpacity_ = consider; }
  bool IsSequencePaused() const { return paused_; }

  void Play();
  void PlayWithDelay(float delay);
  // A pause point of -1 is none.
  void PlayFrom(float from, float pauseAt = -1.0f);
  void Pause() { paused_ = true; }
  // Unpauses a paused sequence; restarts one that is not paused.
  void Resume();

  // The action takes a reference; the previous one is released.
  void SetEndAction(EndAction* action);
  // The global Lua function of that name, called with the sequence.
  void SetEndAction(const std::string& functionName);
  // The function stored under that name in the Lua object, called with the sequence alone.
  void SetEndAction(const std::string& methodName, const luabind::object& object);

 private:
  void ResolveParentInfo();
  void ExtendElementDurations();
  void RunEndAction();
  // Elements destroyed since the last update leave the list.
  void DropDestroyedElements();

  bool speedOn_ = false;
  bool durationSet_ = false;
  bool cyclic_ = false;
  bool delayPending_ = false;
  bool destroysOnEnd_ = true;
  bool paused_ = false;
  bool registered_ = false;
  bool considerParentOpacity_ = true;
  std::vector<CPointer<CCompositionElement>> elements_;
  std::unordered_map<std::string, std::string> parentInfo_;
  float duration_ = 1.0f;
  float currentTime_ = 0.0f;
  float speed_ = 1.0f;
  float delay_ = 0.0f;
  float pausePoint_ = -1.0f;
  CPointer<EndAction> endAction_;
};

// Nobody owns it until it is attached or added to another sequence; until then the entity manager
// frees it at shutdown.
CCompositionSequence* CreateCompositionSequence();

}  // namespace Tamberin
