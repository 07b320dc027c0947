// Progress bars: the stored progress, what is drawn where, and the scripts' three value controls.
#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <cmath>

#include "ValueControlFixture.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CProgressBar.h"

namespace {

using Tamberin::CProgressBar;

// The fixture supplies the image helpers, colours and Rgb used below.
class CProgressBarTest : public testsupport::ValueControlFixture {};

TEST_F(CProgressBarTest, ProgressIsHeldToTheUnitRange) {
  CProgressBar bar;
  // Values are clamped to 0 to 1, and NaN is stored as 0.
  const std::pair<float, float> cases[] = {{-0.5f, 0}, {1.5f, 1}, {0.25f, 0.25f}, {NAN, 0}};
  for (auto [given, stored] : cases) {
    bar.SetProgress(given);
    EXPECT_EQ(stored, bar.GetProgress()) << given;
  }
}

TEST_F(CProgressBarTest, ProgressIsDrawnUnderTheBackgroundOnceRegistered) {
  // A red frame 4 pixels wide around a see-through middle.
  std::vector<uint32_t> frame;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) frame.push_back(x < 4 || x >= 96 || y < 4 || y >= 36 ? kRed : 0);
  testsupport::WriteImage(folder / "frame.png", 100, 40, frame);
  Image("bar.png", 4, 4, kGreen);

  CProgressBar* bar = Tamberin::CreateProgressBar();
  bar->SetRect(200, 300, 100, 40);
  bar->SetBackgroundTexture("frame.png");
  bar->SetProgressTexture("bar.png");
  bar->SetHorizontalMargin(0);
  bar->SetVerticalMargin(2);
  bar->SetProgress(0.5f);
  // Opacity 0 still leaves both images drawn in full.
  bar->SetOpacity(0);  // no effect on either image
  Frame();
  // The bar is not yet in the manager, so it does not draw.
  EXPECT_EQ(0u, Rgb(202, 302)) << "not registered: nothing drawn";

  Manager().Add(bar);
  Frame();
  // The bar spans x 200 to 299 and y 300 to 339. Half progress with no horizontal margin fills x
  // 200 to 249 in green. The red border covers the edges.
  EXPECT_EQ(0xFF0000u, Rgb(201, 320)) << "the frame covers the bar";
  EXPECT_EQ(0xFF0000u, Rgb(220, 303));
  EXPECT_EQ(0x00FF00u, Rgb(220, 320));
  EXPECT_EQ(0x00FF00u, Rgb(249, 320));
  EXPECT_EQ(0u, Rgb(251, 320)) << "half the width";
  EXPECT_EQ(0xFF0000u, Rgb(220, 339));
}

TEST_F(CProgressBarTest, ScriptsMakeAndDriveTheValueControls) {
  // SetProgress(2) is clamped to 1. The slider and the check box are found by name after the
  // frame, and the bar is not.
  RunLua(R"(
    local slider = CreateSlider()
    slider:SetName("slider")
    slider:SetKnobSize(9) slider:SetContinuous(false) slider:SetValue(0.5)
    record(slider:GetValue(), slider:GetKnobSize(), slider:IsContinuous(), slider:IsDragging())
    slider:SetBackgroundTexture("none") slider:SetFillTexture("none") slider:SetKnobTexture("none")
    local box = CreateCheckBox()
    box:SetName("box")
    box:SetState(1) box:SetOnTexture("none") box:SetOffTexture("none")
    record(box:GetState())
    bar = CreateProgressBar()
    bar:SetName("bar")
    bar:SetProgress(2) bar:SetVerticalMargin(1) bar:SetHorizontalMargin(3)
    bar:SetBackgroundTexture("none") bar:SetProgressTexture("none")
    record(bar:GetProgress(), bar:GetVerticalMargin(), bar:GetHorizontalMargin())
  )");
  Frame();
  EXPECT_EQ((std::vector<std::string>{"0.5 9 false false", "1", "1 1 3"}), Recorded());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
  EXPECT_NE(nullptr, Manager().FindByName("slider"));
  EXPECT_NE(nullptr, Manager().FindByName("box"));
  EXPECT_EQ(nullptr, Manager().FindByName("bar")) << "the script registers its bar itself";
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  // The test takes the script's global "bar" and registers it itself.
  Manager().Add(luabind::object_cast<CProgressBar*>(luabind::globals(L)["bar"]));
  Frame();
  EXPECT_NE(nullptr, Manager().FindByName("bar"));
}

}  // namespace
