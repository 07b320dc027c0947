// A script builds two screens with buttons through the screen controller, and the mouse plays
// them in headless frames: what the scripts hear and in which order, the sprites on screen, and
// the fallback to the earlier screen when the current one goes.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "ButtonSprites.h"
#include "SceneHarness.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "gui/CScreenController.h"
#include "gui/CScreenEx.h"

namespace {

using Lines = std::vector<std::string>;

class ScreenScriptTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    testsupport::WriteButtonSprites(folder.Path(), kResourceScript);
    SceneHarness::SetUp();
    luabind::globals(Tamberin::CScriptManager::Instance()->GetState())["controller"] = &controller;
  }
  void TearDown() override {
    controller.ClearScreenDelegates();
    SceneHarness::TearDown();
  }

  Tamberin::CScreenController controller;
};

TEST_F(ScreenScriptTest, TwoScreensWithButtonsPlayedByTheMouse) {
  RunLua(R"(
    function ScreenButtonMouseEnter(name) record("enter", name) end
    function ScreenButtonMouseLeave(name) record("leave", name) end
    function ScreenDidFinish(screen) record("finished", screen:GetName()) end
    function OnButton(button) record("action", button:GetName()) end

    local function Screen(name, buttonName, x)
      local screen = CreateScreen()
      screen:SetName(name)
      controller:SetCurrentScreen(screen)
      local button = CreateButton("Up", "Over", "Down", buttonName, screen)
      button:AttachTo(screen)
      button:SetXY(x, 300)
      button:SetAction("OnButton")
      return screen
    end
    first = Screen("first", "play", 300)
    second = Screen("second", "quit", 600)
  )");
  ASSERT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
  Frame(0.0f);
  Frame();
  EXPECT_EQ(testsupport::kUpColour, Pixel(305, 305));
  MouseMove(305, 305);
  Frame();
  EXPECT_EQ(testsupport::kOverColour, Pixel(305, 305));
  MouseButton(true, 305, 305);
  Frame();
  EXPECT_EQ(testsupport::kDownColour, Pixel(305, 305));
  MouseButton(false, 305, 305);
  Frame();
  EXPECT_EQ(testsupport::kOverColour, Pixel(305, 305));
  MouseMove(700, 700);
  Frame();
  EXPECT_EQ(testsupport::kUpColour, Pixel(305, 305));
  EXPECT_EQ(testsupport::kUpColour, Pixel(605, 305));

  ASSERT_EQ("second", controller.GetCurrentScreen()->GetName());
  RunLua("second:ScreenDestroy()");
  for (int i = 0; i < 3; ++i) Frame(0.5f);
  ASSERT_NE(nullptr, controller.GetCurrentScreen());
  EXPECT_EQ("first", controller.GetCurrentScreen()->GetName());
  EXPECT_TRUE(controller.GetCurrentScreen()->IsActive());
  EXPECT_EQ(0xFF000000u, Pixel(605, 305)) << "the second screen's button went with it";

  RunLua("first:ScreenDestroy()");
  for (int i = 0; i < 3; ++i) Frame(0.5f);
  EXPECT_EQ(nullptr, controller.GetCurrentScreen());
  // A destroyed screen stops its buttons before finishing, and each says "leave" then; stopped
  // again after it, a paused button says nothing.
  EXPECT_EQ((Lines{"enter play", "action play", "leave play", "leave quit", "finished second", "leave play",
                   "finished first"}),
            Recorded());
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

}  // namespace
