/*
 * Implements the check box on the control base. The mouse processing calls the left-button
 * handler, which toggles the state when the mouse is over the box. Rendering picks the on or off
 * image from the state. The factory registers each new box with its entity manager.
 */
#include "gui/CCheckBox.h"

#include "Tamberin/Core/App/CEngine.h"
#include "scene/DrawFaded.h"
#include "scene/EntityManager.h"

namespace Tamberin {

CCheckBox::CCheckBox() = default;

CCheckBox::~CCheckBox() = default;

void CCheckBox::Update(float dt) { CGUIControl::Update(dt); }

void CCheckBox::OnLeftMouseButton(bool down) {
  if (down) return;
  OrrinFramework::CEngine* engine = GetEngine();
  if (!engine) return;
  float x = 0.0f, y = 0.0f;
  // Reads the input layer's mouse, not the engine's copy that the mouse processing hit-tested
  // against.
  engine->GetVela()->Input_ReadMouse(&x, &y);
  if (HitTest(x, y)) state_ = state_ == 0 ? 1 : 0;
  // Runs before the base clears the pressed flag, so IsLeftPressed still tells whether the press
  // began here.
  if (IsLeftPressed() && IsMouseOverFlag()) PerformAction();
}

void CCheckBox::Render() {
  const float left = GetLeft(), top = GetTop(), right = left + GetWidth(), bottom = top + GetHeight();
  // Any nonzero state shows the on image, faded by the screen opacity; with no on image set, a
  // checked box draws the off image.
  if (state_ != 0 && onImage_)
    OrrinFramework::DrawFaded(*onImage_, GetScrOpacity(), [&] { onImage_->DrawStretched(left, top, right, bottom); });
  else if (offImage_)
    offImage_->DrawStretched(left, top, right, bottom);
}

void CCheckBox::SetOnTexture(const std::string& name) {
  ReplaceByTextureName(onImage_, name);
}

void CCheckBox::SetOffTexture(const std::string& name) {
  ReplaceByTextureName(offImage_, name);
}

CCheckBox* CreateCheckBox() {
  auto* box = new CCheckBox();
  if (OrrinFramework::EntityManager* manager = box->GetManager()) manager->Add(box);
  return box;
}

}  // namespace Tamberin
