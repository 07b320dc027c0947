// A control whose knob is dragged along a track, giving a value from 0 to 1. A continuous slider
// runs its action on every frame of a drag and once more on release; otherwise only on release.
// Drawn from three images: the track, the filled part before the knob, and the knob.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Drawing/velaVector.h"
#include "gui/CGUIControl.h"
#include "scene/CAnimation.h"

namespace Tamberin {

class CSlider : public OrrinFramework::CGUIControl {
 public:
  CSlider();
  ~CSlider() override;

  // The drag, then the control's key equivalent and mouse processing.
  void Update(float dt) override;
  void Render() override;
  void OnLeftMouseButton(bool down) override;

  // Stored as given: the slider never clamps a value it is told.
  float GetValue() const { return value_; }
  void SetValue(float value) { value_ = value; }
  int32_t GetKnobSize() const { return knobSize_; }
  void SetKnobSize(int32_t size) { knobSize_ = size; }
  bool IsContinuous() const { return continuous_; }
  void SetContinuous(bool continuous) { continuous_ = continuous; }
  bool IsDragging() const { return dragging_; }

  void SetBackgroundTexture(const std::string& name);
  void SetFillTexture(const std::string& name);
  void SetKnobTexture(const std::string& name);

  // The knob's centre on screen for the value shown.
  velaVector GetKnobPosition() const;

 private:
  float DisplayValue() const { return continuous_ || !dragging_ ? value_ : dragValue_; }

  bool horizontal_ = true;
  bool continuous_ = true;
  bool dragging_ = false;
  float value_ = 0.0f;
  float dragValue_ = 0.0f;
  int32_t knobSize_ = 5;
  std::unique_ptr<CAnimation> background_;
  std::unique_ptr<CAnimation> knob_;
  std::unique_ptr<CAnimation> fill_;
};

// Handed to the entity manager.
CSlider* CreateSlider();

}  // namespace Tamberin
