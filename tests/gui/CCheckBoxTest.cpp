// Check boxes in whole headless frames: which mouse gestures flip the state and which run the
// action, and the image drawn for each state.
#include <gtest/gtest.h>

#include "ValueControlFixture.h"
#include "gui/CCheckBox.h"

namespace {

using Tamberin::CCheckBox;

class CCheckBoxTest : public testsupport::ValueControlFixture {};

TEST_F(CCheckBoxTest, ReleaseOverTheBoxTogglesAndActsOnlyWhenEnabled) {
  // Press and release arrive in one frame: injected button events do not stay held.
  const struct {
    const char* what;
    bool enabled;
    int x, y;
    int state, actions;
  } cases[] = {
      {"click", true, 120, 120, 1, 1},
      {"disabled: toggles, no action", false, 120, 120, 1, 0},
      {"on the edge", true, 150, 150, 1, 1},
      {"outside", true, 151, 120, 0, 0},
  };
  for (const auto& c : cases) {
    CCheckBox* box = Tamberin::CreateCheckBox();
    box->SetRect(100, 100, 50, 50);
    box->SetEnabled(c.enabled);
    int actions = 0;
    box->SetAction(new StepAction([&actions](OrrinFramework::CGUIControl*) { ++actions; }));
    Frame();
    MouseFrame(c.x, c.y, true, true);
    EXPECT_EQ(c.state, box->GetState()) << c.what;
    EXPECT_EQ(c.actions, actions) << c.what;
    MouseFrame(c.x, c.y, true, true);
    EXPECT_EQ(0, box->GetState()) << c.what << ": a second click";
    box->Destroy();
    MouseFrame(0, 0);
  }
}

TEST_F(CCheckBoxTest, APressDoesNothingAndAReleaseAwayOnlyEndsThePress) {
  CCheckBox* box = Tamberin::CreateCheckBox();
  box->SetRect(100, 100, 50, 50);
  int actions = 0;
  box->SetAction(new StepAction([&actions](OrrinFramework::CGUIControl*) { ++actions; }));
  box->OnLeftMouseButton(true);
  EXPECT_EQ(0, box->GetState());
  MouseFrame(300, 300);
  box->OnLeftMouseButton(false);
  EXPECT_EQ(0, box->GetState()) << "released away from the box";
  MouseFrame(120, 120);
  box->OnLeftMouseButton(false);
  EXPECT_EQ(1, box->GetState()) << "released over it, though the press was not seen here";
  EXPECT_EQ(0, actions);
}

TEST_F(CCheckBoxTest, DrawsTheImageOfItsState) {
  Image("on.png", 8, 8, kGreen);
  Image("off.png", 8, 8, kRed);
  CCheckBox* box = Tamberin::CreateCheckBox();
  box->SetRect(100, 100, 50, 50);
  box->SetOffTexture("off.png");
  box->SetState(1);
  box->SetOpacity(0);
  Frame();
  EXPECT_EQ(0xFF0000u, Rgb(125, 125)) << "state 1 without an on image: the off image, not faded";
  box->SetOnTexture("on.png");
  Frame();
  EXPECT_EQ(0u, Rgb(125, 125)) << "the on image fades with the opacity";
  box->SetOpacity(1);
  Frame();
  EXPECT_EQ(0x00FF00u, Rgb(101, 101));
  EXPECT_EQ(0x00FF00u, Rgb(148, 148));
  EXPECT_EQ(0u, Rgb(151, 125));
  box->SetState(0);
  Frame();
  EXPECT_EQ(0xFF0000u, Rgb(125, 125));
}

}  // namespace
