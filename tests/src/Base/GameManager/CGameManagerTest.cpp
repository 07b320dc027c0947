// The game manager itself: its construction and the init script, the settings with and without a
// current player, the cheat questions put to Lua, and the global timer and the scripts'
// references at destruction.
#include "src/Base/GameManager/CGameManager.h"

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
}

#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "Tamberin/Core/Script/CScriptManager.h"

namespace {

using Tamberin::CGameManager;

class CGameManagerTest : public testsupport::GameManagerFixture {
 protected:
  Tamberin::CAudioManager& Audio() const { return *engine->GetAudioManager(); }
  int WindowedInIni() const { return vela->Ini_ReadInt("SYSTEM", "Windowed", -1); }
};

// What the manager asked for from inside the init script got.
CGameManager* g_askedDuringInit = nullptr;

// Lua calls this with no arguments and gets back no values (it returns 0 results); it only stores
// what GetInstance yields while the init script runs, for the test to compare afterwards.
int AskForManager(lua_State*) {
  g_askedDuringInit = CGameManager::GetInstance();
  return 0;
}

TEST_F(CGameManagerTest, InitScriptFindsTheManagerBeingMadeAsGMAndByAskingAndMayFail) {
  // The function is registered on the shared script state before Restart, because the new
  // manager's construction runs the init script, and that script calls AskForManager.
  lua_register(Tamberin::CScriptManager::Instance()->GetState(), "AskForManager", &AskForManager);
  // The script records the type of GM, asks for the manager, records the profile count, then
  // raises an error, so the expected record is {"userdata", "0"} and one reported error.
  initScript = "record(type(GM)) AskForManager() record(GM:GetProfilesCount()) error('init stops here')";
  g_askedDuringInit = nullptr;
  // Restart destroys the current manager and makes a new one, so the init script runs during that
  // construction.
  Restart();
  // GetInstance called from inside the construction hands back the same object that construction
  // finally yields, so no second manager is made.
  EXPECT_EQ(manager, g_askedDuringInit);
  EXPECT_EQ((std::vector<std::string>{"userdata", "0"}), Recorded());
  // A failing init script is reported, and the manager is there all the same.
  EXPECT_FALSE(LuaErrors().empty());
  // Every reported line has to carry the script's own message, not only the first one.
  for (const std::string& line : LuaErrors()) EXPECT_NE(std::string::npos, line.find("init stops here")) << line;
  EXPECT_EQ(manager, CGameManager::GetInstance());
}

// With no current player, the setters still drive the audio manager and the application, but the
// getters read fixed values: 0.5 for both volumes, true for full screen and for the custom cursor,
// whatever was set.
TEST_F(CGameManagerTest, WithoutAPlayerSettingsReachTheEngineAndReadAsDefaults) {
  ASSERT_EQ(nullptr, manager->GetCurrPlayer());
  manager->SetMusicVolume(0.9f);
  manager->SetSoundVolume(0.1f);
  EXPECT_FLOAT_EQ(0.9f, Audio().GetMusicVolume());
  EXPECT_FLOAT_EQ(0.1f, Audio().GetSoundVolume());
  EXPECT_FLOAT_EQ(0.5f, manager->GetMusicVolume());
  EXPECT_FLOAT_EQ(0.5f, manager->GetSoundVolume());

  // The ini's Windowed key is written as the inverse: full screen true gives 0, false gives 1.
  manager->SetFullScreen(true);
  EXPECT_EQ(0, WindowedInIni());
  EXPECT_TRUE(Application()->IsFullScreen());
  manager->SetFullScreen(false);
  EXPECT_EQ(1, WindowedInIni());
  EXPECT_FALSE(Application()->IsFullScreen());
  EXPECT_TRUE(manager->GetFullScreen());

  // false selects CURSOR_CUSTOM_SYSTEM and true CURSOR_ANIMATION on the application.
  manager->SetShowCustomCursor(false);
  EXPECT_EQ(Tamberin::CURSOR_CUSTOM_SYSTEM, Application()->GetCursorMode());
  EXPECT_TRUE(manager->GetShowCustomCursor());
  manager->SetShowCustomCursor(true);
  EXPECT_EQ(Tamberin::CURSOR_ANIMATION, Application()->GetCursorMode());
}

// With a current player, the value set goes into the player's preferences as given (1.5 stays
// 1.5), while the audio manager holds it clamped to 1.0; the getters then answer from the player.
TEST_F(CGameManagerTest, SettingsAreMirroredIntoTheCurrentPlayerUnclamped) {
  ASSERT_TRUE(manager->AddPlayer("Ann"));
  manager->SetCurrPlayer("Ann");
  Tamberin::SPlayer* ann = manager->GetCurrPlayer();
  ASSERT_NE(nullptr, ann);
  manager->SetMusicVolume(1.5f);
  manager->SetSoundVolume(0.25f);
  manager->SetFullScreen(false);
  manager->SetShowCustomCursor(false);
  EXPECT_FLOAT_EQ(1.5f, ann->preferences.musicVolume);
  EXPECT_FLOAT_EQ(1.0f, Audio().GetMusicVolume());
  EXPECT_FLOAT_EQ(0.25f, manager->GetSoundVolume());
  EXPECT_FALSE(manager->GetFullScreen());
  EXPECT_EQ(1, WindowedInIni());
  EXPECT_FALSE(manager->GetShowCustomCursor());
}

// Only a global function named AreCheatsEnabled is called, and Lua truth decides the answer (1
// counts as true). A non-function value, or nil, gives false with no error; an error raised inside
// gives false and exactly one reported error.
TEST_F(CGameManagerTest, CheatQuestionsAskLuaAndFailClosed) {
  struct Case {
    const char* script;
    bool answer;
    bool error;
  };
  const Case cases[] = {
      {"AreCheatsEnabled = nil", false, false},
      {"AreCheatsEnabled = true", false, false},
      {"AreCheatsEnabled = {}", false, false},
      {"function AreCheatsEnabled() return true end", true, false},
      {"function AreCheatsEnabled() return 1 end", true, false},
      {"function AreCheatsEnabled() return false end", false, false},
      {"function AreCheatsEnabled() end", false, false},
      {"function AreCheatsEnabled() error('no cheats today') end", false, true},
      // A guard on undefined globals does not turn a missing function into an error.
      {"AreCheatsEnabled = nil setmetatable(_G, {__index = function() error('strict') end})", false, false},
  };
  for (const Case& c : cases) {
    RunLua(c.script);
    // Errors are counted just before the question, so only those the question itself adds are
    // compared.
    const size_t errorsBefore = LuaErrors().size();
    EXPECT_EQ(c.answer, manager->AreCheatsEnabled()) << c.script;
    EXPECT_EQ(c.error ? 1u : 0u, LuaErrors().size() - errorsBefore) << c.script;
    // Clears the strict __index guard one case sets, so it cannot leak into the next case's
    // script.
    RunLua("setmetatable(_G, nil)");
  }
  // A string return counts as true for IsHOItemCheatEnabled; AreCheatsEnabled is still nil from
  // the last case, so it answers false.
  RunLua("function IsHOItemCheatEnabled() return 'yes' end");
  EXPECT_TRUE(manager->IsHOItemCheatEnabled());
  EXPECT_FALSE(manager->AreCheatsEnabled());
}

TEST_F(CGameManagerTest, ActionsPendingOnTheGlobalTimerAreDroppedUnrunWithTheManager) {
  bool ran = false;
  bool dueRan = false;
  // The two additions differ only in their second argument: 0 for the action that is due at once,
  // 10 for the one still pending when the manager goes.
  manager->GetGlobalTimer().Add([&] { dueRan = true; }, 0.0f, "", false, 0.0f, -1.0f, false);
  manager->GetGlobalTimer().Add([&] { ran = true; }, 10.0f, "", false, 0.0f, -1.0f, false);
  manager->GetGlobalTimer().Update(0.1f);
  EXPECT_TRUE(dueRan);
  // The pending action captures locals by reference; destroying the manager must drop it, and ran
  // stays false.
  CGameManager::DestroyInstance();
  EXPECT_FALSE(ran);
}

// A script keeps the manager, a player's record, its game state and one of its states: once the
// manager is freed (Lua lives on in a test's process) every use is the Lua
// error "object was deleted", never a read of freed memory.
TEST_F(CGameManagerTest, ScriptsReferencesToTheManagerAndItsRecordsFailOnceItIsFreed) {
  ASSERT_TRUE(manager->AddPlayer("Ann"));
  manager->GetPlayer("Ann")->gameState.SetState("progress", "p1");
  // These Lua globals hold the manager, a player record, its game state and one state, all kept
  // alive past the manager.
  RunLua("gm = GM p = GM:GetPlayer('Ann') g = p.gameState r = g:GetState('progress')");
  const std::vector<std::string> uses = {"gm:GetProfilesCount()",  "gm:GetPlayer('Ann')", "gm:SetMusicVolume(1)",
                                         "local n = p.name",       "p.name = 'Ann'",       "local s = p.gameState",
                                         "g:HasState('progress')", "g:SetState('progress', 'p2')",
                                         "g:GetPath()",            "r:GetSize()",         "r:Get(0)"};
  const auto outcomes = [&] {
    std::vector<std::string> seen;
    for (const std::string& use : uses) {
      // Resetting calls before each use lets Recorded() hold only this use's outcome: "works", or
      // the pcall error message.
      RunLua("calls = {} local ok, message = pcall(function() " + use + " end) record(ok and 'works' or message)");
      const std::vector<std::string> recorded = Recorded();
      // An empty record is shown as "nothing", so a use that recorded nothing fails the comparison
      // instead of indexing past the end.
      seen.push_back(recorded.empty() ? "nothing" : recorded[0]);
    }
    return seen;
  };
  EXPECT_EQ(std::vector<std::string>(uses.size(), "works"), outcomes());
  CGameManager::DestroyInstance();
  const std::vector<std::string> after = outcomes();
  for (size_t i = 0; i < uses.size(); ++i)
    EXPECT_NE(std::string::npos, after[i].find("object was deleted")) << uses[i] << ": " << after[i];
  // Drops the four references and collects garbage, so their userdata are finalised within this
  // test rather than later in the shared Lua state.
  RunLua("gm, p, g, r = nil collectgarbage()");
}

}  // namespace
