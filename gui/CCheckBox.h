// A two-state control: a release of the left button over it flips the state, and the action runs
// when the press began here too. Drawn from an image for each state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/CGUIControl.h"
#include "scene/CAnimation.h"

namespace Tamberin {

class CCheckBox : public OrrinFramework::CGUIControl {
 public:
  CCheckBox();
  ~CCheckBox() override;

  void Update(float dt) override;
  void Render() override;
  // Presses do nothing. A release flips the state whenever the mouse is over the box, even on a
  // disabled one; the action needs the press to have begun here.
  void OnLeftMouseButton(bool down) override;

  int32_t GetState() const { return state_; }
  // No action.
  void SetState(int32_t state) { state_ = state; }
  void SetOnTexture(const std::string& name);
  void SetOffTexture(const std::string& name);

 private:
  int32_t state_ = 0;
  std::unique_ptr<CAnimation> onImage_;
  std::unique_ptr<CAnimation> offImage_;
};

// Handed to the entity manager.
CCheckBox* CreateCheckBox();

}  // namespace Tamberin
