/*
 * Turns a drag into a value. The left button starts a drag from the current value, and each Update
 * maps the mouse to a place on the track. Release commits that place and runs the action. Render
 * draws the track, then the fill clipped to the part before the knob, then the knob, each placed
 * by the value DisplayValue picks.
 */
#include "gui/CSlider.h"

#include <algorithm>

#include "Tamberin/Core/App/CEngine.h"
#include "scene/CRenderClipper.h"
#include "scene/DrawFaded.h"
#include "scene/EntityManager.h"

namespace Tamberin {

CSlider::CSlider() = default;

CSlider::~CSlider() = default;

void CSlider::Update(float dt) {
  OrrinFramework::CEngine* engine = GetEngine();
  if (dragging_ && engine) {
    float x = 0.0f, y = 0.0f;
    engine->GetVela()->Input_ReadMouse(&x, &y);
    const float halfKnob = float(knobSize_) / 2.0f;
    // The knob's centre follows the mouse. For example, left 100, width 210 and knob 10 with the
    // mouse at 160 give offset 55, track 200 and t 0.275. A mouse left of 105 gives a negative t,
    // which clamps to 0.
    const float offset = horizontal_ ? x - GetLeft() - halfKnob : y - GetTop() - halfKnob;
    const float track = (horizontal_ ? GetWidth() : GetHeight()) - float(knobSize_);
    // A track with no length has nowhere to move the knob: 0 rather than a division by zero.
    const float t = track != 0.0f ? offset / track : 0.0f;
    dragValue_ = std::clamp(t, 0.0f, 1.0f);
    // A continuous slider commits and runs its action every frame of the drag. Otherwise only
    // dragValue_ moves, and DisplayValue shows it.
    if (continuous_) {
      value_ = dragValue_;
      PerformAction();
    }
  }
  CGUIControl::Update(dt);
}

void CSlider::OnLeftMouseButton(bool down) {
  if (down) {
    dragging_ = true;
    // The drag is seeded with the stored value, which may lie outside 0..1 until the first Update
    // clamps the drag.
    dragValue_ = value_;
  } else if (dragging_) {
    value_ = dragValue_;
    dragging_ = false;
    PerformAction();
  }
}

velaVector CSlider::GetKnobPosition() const {
  const float halfKnob = float(knobSize_) / 2.0f;
  const float shown = DisplayValue();
  // Knob 10, width 210 and value 0.5 put the centre at left+5+100 = left+105. The other axis is
  // centred.
  if (horizontal_)
    return velaVector(GetLeft() + halfKnob + (GetWidth() - float(knobSize_)) * shown, GetTop() + GetHeight() / 2.0f);
  return velaVector(GetLeft() + GetWidth() / 2.0f, GetTop() + halfKnob + (GetHeight() - float(knobSize_)) * shown);
}

void CSlider::Render() {
  const float left = GetLeft(), top = GetTop(), width = GetWidth(), height = GetHeight();
  if (background_) background_->DrawStretched(left, top, left + width, top + height);
  const velaVector knob = GetKnobPosition();
  if (fill_) {
    // Only the part of the track before the knob; a clip with no area draws no fill at all.
    OrrinFramework::CRenderClipper clip;
    // The clip reaches the knob's centre, so at value 0 with knob 10 there is still a fill 5 wide.
    if (horizontal_)
      clip.SetClippingRect(left, top, knob.x - left, height);
    else
      clip.SetClippingRect(left, top, width, knob.y - top);
    if (clip.ApplyClipping()) {
      // The fill is drawn centred on the control and faded by the screen opacity; the clip cuts
      // off the part past the knob.
      OrrinFramework::DrawFaded(*fill_, GetScrOpacity(),
                                [&] { fill_->Draw(left + width / 2.0f, top + height / 2.0f); });
      OrrinFramework::CRenderClipper::ResetScreenClipping();
    }
  }
  if (knob_) OrrinFramework::DrawFaded(*knob_, GetScrOpacity(), [&] { knob_->Draw(knob.x, knob.y); });
}

void CSlider::SetBackgroundTexture(const std::string& name) {
  ReplaceByTextureName(background_, name);
}

void CSlider::SetFillTexture(const std::string& name) {
  ReplaceByTextureName(fill_, name);
}

void CSlider::SetKnobTexture(const std::string& name) {
  ReplaceByTextureName(knob_, name);
}

CSlider* CreateSlider() {
  auto* slider = new CSlider();
  // Added outright, so unlike a progress bar the slider is updated at once.
  if (OrrinFramework::EntityManager* manager = slider->GetManager()) manager->Add(slider);
  return slider;
}

}  // namespace Tamberin
