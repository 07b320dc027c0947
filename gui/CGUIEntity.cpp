/*
 * Implements the older GUI base. Construction and destruction keep the global list of live GUI
 * entities, and each frame's update runs the mouse processing. That processing hit-tests the
 * engine's mouse against this entity and against every other visible, unpaused entity in the list
 * to decide which one has the mouse. Mouse-over and button events go to the virtual handlers,
 * which do nothing here and are meant for derived entities to override.
 */
#include "gui/CGUIEntity.h"

#include <algorithm>

#include "Tamberin/Core/App/CEngine.h"
#include "platform/VirtualKeys.h"
#include "scene/EntityManager.h"

namespace OrrinFramework {

namespace {

// A function-local static, built on first use, so an entity constructed during static
// initialisation still finds the list.
std::vector<CGUIEntity*>& Entities() {
  static std::vector<CGUIEntity*> entities;
  return entities;
}

}  // namespace

CGUIEntity::CGUIEntity() { Entities().push_back(this); }

CGUIEntity::~CGUIEntity() {
  std::vector<CGUIEntity*>& entities = Entities();
  const auto it = std::find(entities.begin(), entities.end(), this);
  if (it != entities.end()) entities.erase(it);
}

const std::vector<CGUIEntity*>& CGUIEntity::GetEntities() { return Entities(); }

void CGUIEntity::Update(float) { ProcessMouse(); }

void CGUIEntity::OnPositionChanged() {
  CEntity::OnPositionChanged();
  const float halfWidth = (rect_.x2 - rect_.x1) / 2.0f;
  const float halfHeight = (rect_.y2 - rect_.y1) / 2.0f;
  // Rebuilds the corners around the new screen position from the old half-size: a 100 by 40
  // rectangle moved to (300, 200) becomes (250, 180) to (350, 220).
  SetRectCorners(GetScrX() - halfWidth, GetScrY() - halfHeight, GetScrX() + halfWidth, GetScrY() + halfHeight);
}

void CGUIEntity::OnMouseOver(bool) {}
void CGUIEntity::OnLeftMouseButton(bool) {}
void CGUIEntity::OnRightMouseButton(bool) {}

bool CGUIEntity::HitTest(float x, float y) { return rect_.Contains(x, y); }

void CGUIEntity::SetRect(float x, float y, float width, float height) { SetRectCorners(x, y, x + width, y + height); }

void CGUIEntity::ProcessMouse() {
  CEngine* engine = GetEngine();
  if (!engine) return;
  VELA* vela = engine->GetVela();
  // The engine object's copy, as the GUI controls read it.
  const float x = engine->GetMouseX();
  const float y = engine->GetMouseY();

  if (HitTest(x, y)) {
    const std::vector<CGUIEntity*>& entities = Entities();
    // The size is re-read on every pass, so the handlers called later never see a stale count.
    for (size_t i = 0; i < entities.size(); ++i) {
      CGUIEntity* other = entities[i];
      if (other == this || !other->HitTest(x, y) || other->IsPaused() || !other->IsVisible()) continue;
      // The other one is drawn above this one: it has the mouse.
      if (EntityManager::RenderOrderLess(this, other)) {
        if (mouseOver_) {
          OnMouseOver(false);
          mouseOver_ = false;
        }
        return;
      }
    }
    if (!mouseOver_) {
      OnMouseOver(true);
      mouseOver_ = true;
    }
    // Not guarded by leftPressed_, so a new press reported while the button is already held calls
    // the handler again.
    if (vela->Input_KeyPressed(platform::VK_LBUTTON)) {
      OnLeftMouseButton(true);
      leftPressed_ = true;
    }
    if (vela->Input_KeyPressed(platform::VK_RBUTTON)) {
      OnRightMouseButton(true);
      rightPressed_ = true;
    }
  } else if (mouseOver_) {
    OnMouseOver(false);
    mouseOver_ = false;
  }

  // Only a release reported in this frame ends the press; a release reported in a frame when this
  // entity is not processed leaves leftPressed_ set.
  if (leftPressed_ && vela->Input_KeyReleased(platform::VK_LBUTTON)) {
    OnLeftMouseButton(false);
    leftPressed_ = false;
  }
  if (rightPressed_ && vela->Input_KeyReleased(platform::VK_RBUTTON)) {
    OnRightMouseButton(false);
    rightPressed_ = false;
  }
}

}  // namespace OrrinFramework
