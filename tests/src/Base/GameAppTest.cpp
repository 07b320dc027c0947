// The game application running on the committed content: its cursors (the changes now and after a
// delay, the system cursors that stand in for them), what it keeps of the display mode, focus
// changes, the global timer it drives unless a script paused it, the messages it hands to Lua,
// its font settings, its clock and its destruction, which keeps the data folder locked to the end.
#include "src/Base/GameApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/src/Base/GameAppFixture.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Drawing/velaFont.h"
#include "scene/CEntity.h"
#include "scene/EntityManager.h"
#include "src/Base/GameManager/DataFolderLock.h"

namespace {

using Tamberin::CScriptManager;

class GameAppTest : public testsupport::GameAppFixture {
 protected:
  std::string CursorName() const { return app->GetCustomCursor() ? app->GetCustomCursor()->name : ""; }
  // Runs the chunk, then reads the global "result" as text.
  std::string LuaResult(const std::string& chunk) {
    CScriptManager::Instance()->DoString(chunk);
    lua_State* L = CScriptManager::Instance()->GetState();
    const luabind::object result = luabind::globals(L)["result"];
    return luabind::type(result) == LUA_TSTRING ? luabind::object_cast<std::string>(result) : "";
  }
};

TEST_F(GameAppTest, StartsWithTheDefaultCursorDrawnByTheApplication) {
  EXPECT_EQ("CursorDefault", CursorName());
  EXPECT_EQ(Tamberin::CURSOR_ANIMATION, app->GetCursorMode());
  EXPECT_FALSE(app->IsCustomCursorOn()) << "the engine draws no cursor sprite of its own";
  EXPECT_TRUE(vela->State_GetBool(velaBool_RunUnfocused));
  EXPECT_EQ("Lantern Row: Birchwood Manor", std::string(vela->State_GetText(velaText_Title)));
  EXPECT_EQ("true", LuaResult("result = tostring(APP == GetGameApp())"));
}

TEST_F(GameAppTest, TheSameCursorAgainIsNotRestarted) {
  app->SetCustomCursor("CursorGlass");
  const Tamberin::CCursor* glass = app->GetCustomCursor();
  ASSERT_NE(nullptr, glass->animation);
  EXPECT_TRUE(glass->animation->IsPlaying());
  glass->animation->Stop();
  app->SetCustomCursor("CursorGlass");
  EXPECT_EQ(glass, app->GetCustomCursor());
  EXPECT_FALSE(glass->animation->IsPlaying());
  // Another name and back: the cursor made first is taken again.
  app->SetCustomCursor("CursorActive");
  app->SetCustomCursor("CursorGlass");
  EXPECT_EQ(glass, app->GetCustomCursor());
}

TEST_F(GameAppTest, ADelayedCursorComesWithAnUpdateAndOnlyTheLastScheduledOne) {
  app->SetCustomCursor("CursorGlass", 0.0f);
  EXPECT_EQ("CursorDefault", CursorName()) << "not during the call";
  app->Update(0.0f);
  EXPECT_EQ("CursorGlass", CursorName());

  app->SetCustomCursor("CursorDefault", 0.05f);
  app->SetCustomCursor("CursorActive", 0.1f);
  app->Update(0.06f);
  EXPECT_EQ("CursorGlass", CursorName());
  app->Update(0.05f);
  EXPECT_EQ("CursorActive", CursorName());
  app->Update(1.0f);
  EXPECT_EQ("CursorActive", CursorName()) << "the replaced change never comes";
}

TEST_F(GameAppTest, WithoutTheCustomCursorTheSystemCursorStandsInForEach) {
  manager->SetShowCustomCursor(false);
  EXPECT_EQ(Tamberin::CURSOR_CUSTOM_SYSTEM, app->GetCursorMode());
  struct Case {
    const char* name;
    std::string image;  // empty: a cursor of the desktop's own
    platform::CursorHandle desktop;
  };
  const Case cases[] = {
      {"CursorGlass", "data/cursors/107.bmp", nullptr},
      {"CursorDoorLeft", "data/cursors/104.bmp", nullptr},
      {"CursorDoorRightUp", "data/cursors/110.bmp", nullptr},
      {"CursorActive", "", window->HandCursor()},
      {"CursorDefault", "", window->ArrowCursor()},
      {"NoSuchCursor", "", window->ArrowCursor()},
  };
  for (const Case& c : cases) {
    app->SetCustomCursor(c.name);
    Frame();  // the engine shows the cursor at its next pass
    if (c.image.empty())
      EXPECT_EQ(c.desktop, window->ShownCursor()) << c.name;
    else
      EXPECT_EQ(c.image, window->ImageCursorPath(window->ShownCursor())) << c.name;
  }
  app->SetCustomCursor("CursorDefault");
  EXPECT_FALSE(app->GetCustomCursor()->drawFlag) << "the default cursor draws no badge";
}

TEST_F(GameAppTest, ADisplayModeChangeIsStoredIntoTheCurrentPlayer) {
  ASSERT_TRUE(manager->AddPlayer("Ann"));
  manager->SetCurrPlayer("Ann");
  Tamberin::SPlayer* ann = manager->GetCurrPlayer();
  ASSERT_NE(nullptr, ann);
  for (const bool windowed : {true, false}) {
    vela->State_SetBool(velaBool_Windowed, windowed);
    ann->preferences.fullScreen = windowed;
    app->FullScreenChange();
    EXPECT_EQ(!windowed, ann->preferences.fullScreen);
  }
}

TEST_F(GameAppTest, LosingTheFocusKeepsTheGameRunningForOneSecond) {
  vela->State_SetBool(velaBool_RunUnfocused, false);
  app->FocusLost();
  EXPECT_TRUE(vela->State_GetBool(velaBool_RunUnfocused));
  app->FocusGain();
  for (int step = 0; step < 9; ++step) app->Update(0.1f);
  EXPECT_TRUE(vela->State_GetBool(velaBool_RunUnfocused)) << "still within the second, focus or not";
  for (int step = 0; step < 3; ++step) app->Update(0.1f);
  EXPECT_FALSE(vela->State_GetBool(velaBool_RunUnfocused));
}

TEST_F(GameAppTest, APausedGlobalTimerKeepsItsRemainingTimeOverFramesLongerThanTheDelay) {
  // An action runs on the update after its delay has run out: 0.1 s is five frames of 20 ms, so
  // it runs in the sixth frame (the seventh when the sum of the steps falls a little short).
  LuaResult("fired = 0 GTimerDoString('fired = fired + 1', 0.1) GTimerPause()");
  for (int frame = 0; frame < 20; ++frame) Frame();
  EXPECT_EQ("0", LuaResult("result = tostring(fired)")) << "twice the delay paused";
  LuaResult("GTimerContinue()");
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ("0", LuaResult("result = tostring(fired)")) << "the whole delay is still to run after the pause";
  for (int frame = 0; frame < 2 && LuaResult("result = tostring(fired)") == "0"; ++frame) Frame();
  EXPECT_EQ("1", LuaResult("result = tostring(fired)"));
}

TEST_F(GameAppTest, MessagesReachLuaAsTheKeyWithACode) {
  CScriptManager::Instance()->DoString(
      "result = nil function DisplayMessage(caption, key, code) result = caption .. '|' .. key .. '|' .. code end");
  const std::string cannot = Tamberin::CStringTable::Instance().GetString("CANNOT_SWITCH_WINDOWED");
  app->DisplayMessage("Warning!", cannot);
  EXPECT_EQ("Warning!|CANNOT_SWITCH_WINDOWED|57", LuaResult("result = result"));
  app->DisplayMessage("Warning!", "something else");
  EXPECT_EQ("Warning!|CANNOT_SWITCH_WINDOWED|-1", LuaResult("result = result"));
}

TEST_F(GameAppTest, FontSettingsWithoutAColourMakeTheLettersWhite) {
  const char font[] = "data/font/myriad_pro18.fnt";
  Tamberin::SetRegisteredFontSettings(font, 1.0f, 1.25f, "0xFF123456");
  const Tamberin::CResourceManager::FontPointer handle = Tamberin::CResourceManager::GetInstance().GetFont(font, false);
  ASSERT_NE(nullptr, handle.Get());
  EXPECT_EQ(0xFF123456u, handle.Get()->GetTextColor());
  CScriptManager::Instance()->DoString("SetRegisteredFontSettings('data/font/myriad_pro18.fnt', 2, 1.5)");
  EXPECT_EQ(0xFFFFFFFFu, handle.Get()->GetTextColor());
  EXPECT_FLOAT_EQ(2.0f, handle.Get()->GetTracking());
  EXPECT_FLOAT_EQ(1.5f, handle.Get()->GetSpacing());
  // A name that loads no font changes nothing, and says nothing.
  Tamberin::SetRegisteredFontSettings("data/font/none.fnt", 9.0f, 9.0f);
  EXPECT_FLOAT_EQ(2.0f, handle.Get()->GetTracking());
}

TEST_F(GameAppTest, TheCurrentTimeGrowsByTheFrameStep) {
  Frame();
  const float start = Tamberin::GetCurrentTime();
  Frame();
  Frame();
  EXPECT_NEAR(start + 2 * kFrameMilliseconds / 1000.0f, Tamberin::GetCurrentTime(), 1e-5f);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.3f", Tamberin::GetCurrentTime());
  EXPECT_EQ(expected, LuaResult("result = string.format('%.3f', APP.GetCurrentTime())"));
}

// Goes with the engine's entities, as the play field does, which saves the profiles then: it asks
// whether another copy of the game could take the data folder at that moment.
class LockProbe : public OrrinFramework::CEntity {
 public:
  LockProbe(std::string folder, bool* takenByAnother) : folder_(std::move(folder)), takenByAnother_(takenByAnother) {}
  ~LockProbe() override {
    Tamberin::DataFolderLock other;
    *takenByAnother_ = other.Acquire(folder_);
  }

 private:
  std::string folder_;
  bool* takenByAnother_;
};

TEST_F(GameAppTest, TheDataFolderStaysLockedUntilTheEngineHasGone) {
  const std::string folder = app->GetDataFolder();
  bool takenByAnother = true;
  auto* entities = dynamic_cast<OrrinFramework::EntityManager*>(app->GetEntityManager());
  ASSERT_NE(nullptr, entities);
  entities->Add(new LockProbe(folder, &takenByAnother));
  app.reset();
  EXPECT_FALSE(takenByAnother) << "another copy could start while the entities still saved into the folder";
  Tamberin::DataFolderLock next;
  EXPECT_TRUE(next.Acquire(folder));
  EXPECT_TRUE(next.IsHeld()) << "the lock goes with the application";
}

TEST_F(GameAppTest, DestructionLetsTheScreensGoWithoutCallingTheManager) {
  ASSERT_NE(nullptr, manager->GetCurrentScreen()) << "the start-up script showed the logo";
  app.reset();
  EXPECT_EQ(nullptr, manager->GetCurrentScreen());
  EXPECT_TRUE(manager->GetScreens().empty());
}

}  // namespace
