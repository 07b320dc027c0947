// Sliders in whole headless frames: the knob dragged with the injected mouse, when the action
// runs, and what the three images draw.
#include <gtest/gtest.h>

#include <cmath>

#include "ValueControlFixture.h"
#include "gui/CSlider.h"

namespace {

using Tamberin::CSlider;

class CSliderTest : public testsupport::ValueControlFixture {
 protected:
  // Track 105 x 20 from x = 97.5, so whole mouse pixels land on exact values: 100 is 0, 200 is 1.
  CSlider* Slider(bool continuous) {
    CSlider* slider = Tamberin::CreateSlider();
    slider->SetRect(97.5f, 200, 105, 20);
    slider->SetContinuous(continuous);
    slider->SetAction(new StepAction([this, slider](OrrinFramework::CGUIControl*) {
      actions.push_back(slider->GetValue());
    }));
    Frame();
    return slider;
  }

  std::vector<float> actions;
};

TEST_F(CSliderTest, ContinuousDragFollowsTheMouseAndClamps) {
  CSlider* slider = Slider(true);
  MouseFrame(150, 210, true);
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_TRUE(actions.empty()) << "a press alone runs nothing";
  const struct {
    int x;
    float value;
  } steps[] = {{100, 0.0f}, {200, 1.0f}, {150, 0.5f}, {20, 0.0f}, {400, 1.0f}, {125, 0.25f}};
  for (const auto& step : steps) {
    MouseFrame(step.x, 500);  // off the slider: the drag goes on until the release
    EXPECT_EQ(step.value, slider->GetValue()) << step.x;
  }
  EXPECT_EQ(6u, actions.size()) << "one action per drag frame";
  MouseFrame(175, 500, false, true);
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_EQ(0.75f, slider->GetValue());
  EXPECT_EQ((std::vector<float>{0, 1, 0.5f, 0, 1, 0.25f, 0.75f, 0.75f}), actions)
      << "the release frame's drag, then the release";
  MouseFrame(100, 500);
  EXPECT_EQ(0.75f, slider->GetValue()) << "released";
}

TEST_F(CSliderTest, NonContinuousDragActsOnceAtRelease) {
  CSlider* slider = Slider(false);
  slider->SetValue(0.25f);
  // A click within one frame: pressed and released before any drag frame.
  MouseFrame(150, 210, true, true);
  EXPECT_EQ((std::vector<float>{0.25f}), actions);
  EXPECT_FALSE(slider->IsDragging());

  MouseFrame(150, 210, true);
  for (int x : {100, 200, 160}) MouseFrame(x, 210);
  EXPECT_EQ(0.25f, slider->GetValue());
  EXPECT_EQ(1u, actions.size());
  EXPECT_EQ(97.5f + 2.5f + 100 * 0.6f, slider->GetKnobPosition().x) << "the knob shows where the mouse holds it";
  MouseFrame(180, 210, false, true);
  EXPECT_EQ((std::vector<float>{0.25f, 0.8f}), actions);
  EXPECT_EQ(0.8f, slider->GetValue());
}

TEST_F(CSliderTest, SetValueIsNotClampedAndATracklessSliderGivesZero) {
  CSlider* slider = Slider(true);
  slider->SetValue(2);
  EXPECT_EQ(2.0f, slider->GetValue());
  EXPECT_EQ(97.5f + 2.5f + 200, slider->GetKnobPosition().x);
  EXPECT_TRUE(actions.empty());

  slider->SetKnobSize(105);  // the knob fills the track
  MouseFrame(150, 210, true);
  MouseFrame(170, 210);
  EXPECT_EQ((std::vector<float>{0}), actions);
  EXPECT_FALSE(std::isnan(slider->GetKnobPosition().x));
}

TEST_F(CSliderTest, FillIsClippedAtTheKnob) {
  Image("track.png", 105, 20, kBlue);
  Image("fill.png", 105, 20, kGreen);
  Image("knob.png", 5, 20, kRed);
  CSlider* slider = Tamberin::CreateSlider();
  slider->SetRect(100, 200, 105, 20);
  slider->SetBackgroundTexture("track.png");
  slider->SetFillTexture("fill.png");
  slider->SetKnobTexture("knob.png");
  slider->SetValue(0.5f);  // knob at 152.5: fill clipped to 52 pixels
  Frame();
  EXPECT_EQ(0x00FF00u, Rgb(101, 210));
  EXPECT_EQ(0x00FF00u, Rgb(149, 210));
  EXPECT_EQ(0xFF0000u, Rgb(152, 210));
  EXPECT_EQ(0x0000FFu, Rgb(180, 210));
  EXPECT_EQ(0x0000FFu, Rgb(204, 219));
  EXPECT_EQ(0u, Rgb(150, 190)) << "the clip gave the surface back";

  slider->SetOpacity(0);
  Frame();
  EXPECT_EQ(0x0000FFu, Rgb(120, 210)) << "the background keeps its own colour; fill and knob fade";
  EXPECT_EQ(0x0000FFu, Rgb(152, 210));

  // A knob of one pixel at 0 leaves a clip 0.5 wide: no fill at all, not the whole surface.
  slider->SetOpacity(1);
  slider->SetKnobSize(1);
  slider->SetValue(0);
  Frame();
  EXPECT_EQ(0xFF0000u, Rgb(100, 210));
  EXPECT_EQ(0x0000FFu, Rgb(150, 210));
}

}  // namespace
