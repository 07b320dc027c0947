// gui/: GUI controls, text entities, screens and their controller. Depends on scene/ and the
// framework.
//
// The base of every interactive thing on screen: an entity with a hit rectangle, an enabled flag,
// an action run with a sound, a key equivalent, named attributes, and the per-frame mouse
// processing that turns the engine's mouse state into mouse-over and button events. Every live
// control is in one global list, through which overlapping controls let exactly one of them have
// the mouse: the higher layer, then the higher screen depth, then the one whose update runs.
#pragma once

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <luabind/object.hpp>

#include "Tamberin/Core/Script/CInvocationArg.h"
#include "Tamberin/Core/Script/CPointer.h"
#include "Tamberin/Core/Script/CRefCounter.h"
#include "scene/CEntity.h"

namespace OrrinFramework {

class CGUIControl : public CEntity, public Tamberin::CRefCounter {
 public:
  using Action = Tamberin::CInvocationArg<CGUIControl*>;
  using Attribute = std::variant<float, std::string>;

  CGUIControl();
  ~CGUIControl() override;

  // Key equivalent, then the mouse; the base entity update is not run.
  void Update(float dt) override;
  // Also centres the rectangle on the new screen position, keeping its size.
  void OnPositionChanged() override;

  // Overrides see the old flag values: the mouse processing changes them after the call.
  // A release while the button was pressed here and the mouse is still over runs the action.
  virtual void OnLeftMouseButton(bool down);
  virtual void OnMouseOver(bool over);
  virtual void OnRightMouseButton(bool down);
  // Inclusive on all four edges.
  virtual bool HitTest(float x, float y);

  void SetRect(float left, float top, float width, float height);
  float GetLeft() const { return left_; }
  float GetTop() const { return top_; }
  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }

  int32_t GetTag() const { return tag_; }
  void SetTag(int32_t tag) { tag_ = tag; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  void SetActionSound(const std::string& name) { actionSound_ = name; }
  // Values of 0 and below mean none.
  int32_t GetKeyEquivalent() const { return keyEquivalent_; }
  void SetKeyEquivalent(int32_t key) { keyEquivalent_ = key; }
  bool IsMouseOverFlag() const { return mouseOver_; }
  bool IsLeftPressed() const { return leftPressed_; }

  Action* GetAction() const { return action_.Get(); }
  // The control takes a reference on the action and gives back its reference on the old one,
  // which goes unless someone else (a script) still holds it.
  void SetAction(Action* action);
  // The global Lua function of that name, called with the control.
  void SetAction(const std::string& functionName);
  // The function stored under that name in the Lua object, called with the control alone.
  void SetAction(const std::string& methodName, const luabind::object& object);

  // The first value set under a name stays.
  void SetAttribute(const std::string& name, const Attribute& value);
  // Null when the name is not set.
  const Attribute* GetAttribute(const std::string& name) const;

  // When enabled: the action sound, then the action.
  void PerformAction();
  void ProcessMouse();

  // Every live control, in order of construction.
  static const std::vector<CGUIControl*>& GetControls();

 private:
  std::unordered_map<std::string, Attribute> attributes_;
  bool enabled_ = true;
  bool mouseOver_ = false;
  bool leftPressed_ = false;
  bool rightPressed_ = false;
  Tamberin::CPointer<Action> action_;
  std::string actionSound_;
  int32_t tag_ = -1;
  int32_t keyEquivalent_ = -1;
  float left_ = 0.0f;
  float top_ = 0.0f;
  float width_ = 0.0f;
  float height_ = 0.0f;
};

}  // namespace OrrinFramework
