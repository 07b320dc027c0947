// Check boxes in whole headless frames: which mouse gestures flip the state and which run the
// action, and the image drawn for each state.
#include <gtest/gtest.h>

#include "ValueControlFixture.h"
#include "gui/CCheckBox.h"

namespace {

using Tamberin::CCheckBox;

class CCheckBoxTest : public testsupport::ValueControlFixture {};

TEST_F(CCheckBoxTest, ReleaseOverTheBoxTogglesAndActsOnlyWhenEnabled) {
  const struct {
    const char* what;
    bool enabled;
    std::vector<std::pair<int, int>> path;  // pressed at the first point, released at the last
    int state, actions;
  } cases[] = {
      {"click", true, {{120, 120}, {120, 120}}, 1, 1},
      {"disabled: toggles, no action", false, {{120, 120}, {120, 120}}, 1, 0},
      {"on the edge", true, {{150, 150}, {150, 150}}, 1, 1},
      {"released outside", true, {{120, 120}, {300, 300}}, 0, 0},
      {"out and back in before the release", true, {{120, 120}, {300, 300}, {130, 130}}, 1, 1},
      {"pressed outside, released over it", true, {{300, 300}, {120, 120}}, 0, 0},
  };
  for (const auto& c : cases) {
    CCheckBox* box = Tamberin::CreateCheckBox();
    box->SetRect(100, 100, 50, 50);
    box->SetEnabled(c.enabled);
    int actions = 0;
    box->SetAction(new StepAction([&actions](OrrinFramework::CGUIControl*) { ++actions; }));
    Frame();
    MouseFrame(c.path.front().first, c.path.front().second, true);
    EXPECT_EQ(0, box->GetState()) << c.what << ": a press does nothing";
    // Any points between the first and last are plain mouse moves made with the button held.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) MouseFrame(c.path[i].first, c.path[i].second);
    MouseFrame(c.path.back().first, c.path.back().second, false, true);
    EXPECT_EQ(c.state, box->GetState()) << c.what;
    EXPECT_EQ(c.actions, actions) << c.what;
    box->Destroy();
    // A frame at (0, 0) after the box is destroyed keeps any press or hover from carrying into the
    // next case.
    MouseFrame(0, 0);
  }
}

TEST_F(CCheckBoxTest, DrawsTheImageOfItsState) {
  Image("on.png", 8, 8, kGreen);
  Image("off.png", 8, 8, kRed);
  CCheckBox* box = Tamberin::CreateCheckBox();
  box->SetRect(100, 100, 50, 50);
  box->SetOffTexture("off.png");
  box->SetState(1);
  // With state 1 and no on image, the off image is drawn red and ignores opacity 0. Once an on
  // image is set, it fades out to the black background.
  box->SetOpacity(0);
  Frame();
  EXPECT_EQ(0xFF0000u, Rgb(125, 125)) << "state 1 without an on image: the off image, not faded";
  box->SetOnTexture("on.png");
  Frame();
  EXPECT_EQ(0u, Rgb(125, 125)) << "the on image fades with the opacity";
  box->SetOpacity(1);
  Frame();
  // The 8 x 8 image is stretched over the 50 x 50 rectangle, so pixels at 101 and 148 are green,
  // while 151 lies outside it.
  EXPECT_EQ(0x00FF00u, Rgb(101, 101));
  EXPECT_EQ(0x00FF00u, Rgb(148, 148));
  EXPECT_EQ(0u, Rgb(151, 125));
  box->SetState(0);
  Frame();
  EXPECT_EQ(0xFF0000u, Rgb(125, 125));
}

}  // namespace
