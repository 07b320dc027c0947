// What the slider, check box and progress bar tests share: single-colour texture files in the
// data folder, an action that notes each run, and mouse frames.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../Tamberin/Core/TextureFiles.h"
#include "SceneHarness.h"
#include "gui/CGUIControl.h"

namespace testsupport {

class ValueControlFixture : public SceneHarness {
 protected:
  static constexpr uint32_t kRed = 0xFFFF0000;
  static constexpr uint32_t kGreen = 0xFF00FF00;
  static constexpr uint32_t kBlue = 0xFF0000FF;

  // Runs the step each time the control's action runs.
  class StepAction : public OrrinFramework::CGUIControl::Action {
   public:
    explicit StepAction(std::function<void(OrrinFramework::CGUIControl*)> step) : step_(std::move(step)) {}
    void Invoke(OrrinFramework::CGUIControl* control) override { step_(control); }

   private:
    std::function<void(OrrinFramework::CGUIControl*)> step_;
  };

  // A PNG file of one colour; pixels as 0xAARRGGBB.
  void Image(const std::string& name, int width, int height, uint32_t color) {
    WriteImage(folder / name, width, height, color);
  }
  // A frame with the mouse at (x, y), pressing or releasing the left button there when asked.
  void MouseFrame(int x, int y, bool press = false, bool release = false) {
    MouseMove(x, y);
    if (press) MouseButton(true, x, y);
    if (release) MouseButton(false, x, y);
    Frame();
  }
  uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFF; }
};

}  // namespace testsupport
