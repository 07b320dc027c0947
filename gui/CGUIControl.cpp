#include "gui/CGUIControl.h"

#include <algorithm>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Script/CScriptInvocationArg.h"
#include "platform/VirtualKeys.h"

namespace OrrinFramework {

namespace {

std::vector<CGUIControl*>& Controls() {
  static std::vector<CGUIControl*> controls;
  return controls;
}

// The other control has the mouse first: a higher layer, or the same layer and a higher depth.
bool Loses(const CGUIControl& self, const CGUIControl& other) {
  const float layer = self.GetLayer();
  const float otherLayer = other.GetLayer();
  return layer < otherLayer || (layer == otherLayer && self.GetScrZ() < other.GetScrZ());
}

}  // namespace

CGUIControl::CGUIControl() {
  // The entity manager or the owning object deletes a control; the reference taken here keeps
  // a released handle from deleting it under them.
  AddRef();
  Controls().push_back(this);
}

CGUIControl::~CGUIControl() {
  std::vector<CGUIControl*>& controls = Controls();
  const auto it = std::find(controls.begin(), controls.end(), this);
  if (it != controls.end()) controls.erase(it);
}

const std::vector<CGUIControl*>& CGUIControl::GetControls() { return Controls(); }

void CGUIControl::Update(float) {
  if (keyEquivalent_ > 0) {
    CEngine* engine = CEntity::GetEngine();
    if (engine && engine->GetVela()->Input_KeyPressed(keyEquivalent_)) PerformAction();
  }
  ProcessMouse();
}

void CGUIControl::OnPositionChanged() {
  CEntity::OnPositionChanged();
  left_ = GetScrX() - width_ / 2.0f;
  top_ = GetScrY() - height_ / 2.0f;
}

void CGUIControl::OnLeftMouseButton(bool down) {
  if (!down && leftPressed_ && mouseOver_) PerformAction();
}

void CGUIControl::OnMouseOver(bool) {}

void CGUIControl::OnRightMouseButton(bool) {}

bool CGUIControl::HitTest(float x, float y) {
  return left_ <= x && x <= left_ + width_ && top_ <= y && y <= top_ + height_;
}

void CGUIControl::SetRect(float left, float top, float width, float height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void CGUIControl::SetAction(Action* action) {
  if (action == action_.Get()) return;
  action_ = action;
}

void CGUIControl::SetAction(const std::string& functionName) {
  SetAction(new Tamberin::CScriptInvocationArg<CGUIControl*>(functionName));
}

void CGUIControl::SetAction(const std::string& methodName, const luabind::object& object) {
  SetAction(new Tamberin::CScriptInvocationArg<CGUIControl*>(methodName, object));
}

void CGUIControl::SetAttribute(const std::string& name, const Attribute& value) { attributes_.emplace(name, value); }

const CGUIControl::Attribute* CGUIControl::GetAttribute(const std::string& name) const {
  const auto it = attributes_.find(name);
  return it == attributes_.end() ? nullptr : &it->second;
}

void CGUIControl::PerformAction() {
  if (!enabled_) return;
  if (!actionSound_.empty()) {
    CEngine* engine = CEntity::GetEngine();
    if (engine && engine->GetAudioManager()) engine->GetAudioManager()->PlaySound(actionSound_, false);
  }
  // Held for the call: the action may replace itself.
  const Tamberin::CPointer<Action> action = action_;
  if (action) action->Invoke(this);
}

void CGUIControl::ProcessMouse() {
  CEngine* engine = CEntity::GetEngine();
  if (!engine) return;
  VELA* vela = engine->GetVela();
  // The engine object's copy: the mouse holder moves it at once when a script moves the holder.
  const float x = engine->GetMouseX();
  const float y = engine->GetMouseY();

  if (HitTest(x, y)) {
    // By index, re-reading the size: the calls below may reach Lua, which may make or destroy
    // controls. One removed during the walk is skipped, one added waits for the next frame.
    const std::vector<CGUIControl*>& controls = Controls();
    const size_t count = controls.size();
    for (size_t i = 0; i < std::min(count, controls.size()); ++i) {
      CGUIControl* other = controls[i];
      if (other == this || !other->HitTest(x, y) || other->IsPaused() || !other->IsVisible()) continue;
      if (Loses(*this, *other)) {
        if (mouseOver_) {
          OnMouseOver(false);
          mouseOver_ = false;
        }
        return;
      }
      other->OnMouseOver(false);
      other->mouseOver_ = false;
    }
    if (!mouseOver_) {
      OnMouseOver(true);
      mouseOver_ = true;
    }
    if (!leftPressed_ && vela->Input_KeyPressed(platform::VK_LBUTTON)) {
      OnLeftMouseButton(true);
      leftPressed_ = true;
    }
    if (!rightPressed_ && vela->Input_KeyPressed(platform::VK_RBUTTON)) {
      OnRightMouseButton(true);
      rightPressed_ = true;
    }
  } else if (mouseOver_) {
    OnMouseOver(false);
    mouseOver_ = false;
  }

  if (leftPressed_ && (vela->Input_KeyReleased(platform::VK_LBUTTON) || !vela->Input_GetKeyState(platform::VK_LBUTTON))) {
    OnLeftMouseButton(false);
    leftPressed_ = false;
  }
  if (rightPressed_ &&
      (vela->Input_KeyReleased(platform::VK_RBUTTON) || !vela->Input_GetKeyState(platform::VK_RBUTTON))) {
    OnRightMouseButton(false);
    rightPressed_ = false;
  }
}

}  // namespace OrrinFramework
