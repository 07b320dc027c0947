// Scripted screens in headless frames: the Lua class that scripts the screen, the mouse over its
// objects (looked at only when the mouse moves), its buttons, focus and end.
#include "src/Level/CScriptedGameScreen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "LevelFixture.h"
#include "src/Base/GameManager/CGameManager.h"

namespace {

using Lines = std::vector<std::string>;
using Tamberin::CGameObjectBase;
using Tamberin::CScriptedGameScreen;

// TestScreen logs its two arguments and puts 'a' at z 1 and 'b' at z 2, 100 units apart. It
// returns the object made by Recorder(''). Broken raises an error instead of returning an object.
const char kScript[] = R"(
function TestScreen(name, screen)
  Log('TestScreen', name, screen)
  local object = Recorder('')
  screen:CreateObject('a', CreateAnimationByTextureName('box.png'), 200, 200, 1, 0, 1, 1)
  screen:CreateObject('b', CreateAnimationByTextureName('box.png'), 300, 200, 2, 0, 1, 1)
  return object
end
function Broken(name, screen) error('no screen object') end
)";

class CScriptedGameScreenTest : public testsupport::LevelFixture {
 protected:
  // Writes the script to screen.lua in the working directory before each test.
  void SetUp() override {
    LevelFixture::SetUp();
    std::ofstream("screen.lua") << kScript;
  }
};

TEST_F(CScriptedGameScreenTest, TheMouseIsLookedAtOnlyWhenItMoves) {
  // The screen's name comes from the class name, and both arguments print as TestScreen in the
  // log.
  auto* screen = Tamberin::CreateScriptedScreen("screen.lua", "TestScreen");
  EXPECT_EQ("TestScreen", screen->GetName());
  EXPECT_EQ("screen.lua", screen->GetScriptFileName());
  Frame();
  MouseMove(200, 200);
  Frame();
  CGameObjectBase* a = screen->GetObject("a");
  a->SetX(700);  // moves away under the still mouse: nothing
  Frame();
  // 'a' moved away under a still mouse, yet it is still the object under the mouse.
  EXPECT_EQ(a, screen->GetObjectUnderMouse());
  MouseMove(300, 200);  // onto b
  Frame();
  // Only the press shows up as OnObjectMouseDown. No OnObjectMouseUp is heard.
  MouseButton(true, 300, 200);
  MouseButton(false, 300, 200);
  Frame();
  // Once 'b' is ignored, a one-pixel move is enough to leave it.
  screen->IgnoreOnTestPoint("b");
  MouseMove(301, 200);
  Frame();
  EXPECT_EQ((Lines{"TestScreen TestScreen TestScreen", "OnObjectMouseEnter a", "OnObjectMouseLeave a",
                   "OnObjectMouseEnter b", "OnObjectMouseDown b", "OnObjectMouseLeave b"}),
            Heard({"TestScreen", "OnObjectMouse"}));
}

TEST_F(CScriptedGameScreenTest, ButtonsFocusAndTheEnd) {
  auto* screen = Tamberin::CreateScriptedScreen("screen.lua", "TestScreen");
  screen->ButtonPress("play");
  // OnButtonUp reaches the script as OnButtonDepress.
  screen->OnButtonUp("play");
  screen->OnButtonMouseEnter("play");
  screen->OnButtonMouseLeave("play");
  // Making the screen current gives OnGainFocus, and clearing the current screen gives
  // OnLostFocus.
  Tamberin::CGameManager::GetInstance()->SetCurrentScreen(screen);
  Tamberin::CGameManager::GetInstance()->SetCurrentScreen(nullptr);
  screen->Destroy();
  Frame();
  Frame();
  EXPECT_EQ((Lines{"OnButtonPress play", "OnButtonDepress play", "OnButtonMouseEnter play",
                   "OnButtonMouseLeave play", "OnGainFocus", "OnLostFocus", "OnBeforeDestroy"}),
            Heard({"OnButton", "OnGainFocus", "OnLostFocus", "OnBeforeDestroy"}));
}

TEST_F(CScriptedGameScreenTest, AFailingClassLeavesAScreenWithoutObject) {
  auto* screen = Tamberin::CreateScriptedScreen("screen.lua", "Broken");
  // The failure is reported once and leaves no global behind. Later presses reach no handler.
  EXPECT_EQ(1u, LuaErrors().size()) << "reported once";
  RunLua("assert(BROKEN == nil)");
  screen->ButtonPress("play");
  Frame();
  EXPECT_TRUE(Heard({"On"}).empty());
  screen->Destroy();
  Frame();
}

}  // namespace
