// Script errors in the level's own events: reported once each when the program started the call,
// handed back to the script when a script did, and the game goes on either way.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "src/Level/CPanel.h"
#include "src/Level/CPlayField.h"

namespace {

using Lines = std::vector<std::string>;

class LevelScriptErrorTest : public testsupport::LevelFixture {
 protected:
  int LuaErrorEntries() const { return LogEntries("<strong>Lua error:</strong>"); }
};

TEST_F(LevelScriptErrorTest, EachFailingEventIsReportedOnceAndTheLevelGoesOn) {
  RunLua("for _, e in ipairs({'OnButtonPress', 'OnLastItemFound', 'OnObjectReachPanel', 'OnAllItemsFound', "
         "'OnDestroy', 'OnObjectMouseDown'}) do HANDLERS[e] = function() error('broken ' .. e) end end");
  MakeLevel("local task = CTask('TASK_COIN') task:AddObject('coin') level:AddTask(task)");
  Object("coin", 200, 200, 1);
  level->ButtonPress("menu");
  EXPECT_EQ(1, LuaErrorEntries());
  // The script's own find: the failing "OnLastItemFound" goes back to it.
  RunLua("local ok, message = pcall(function() play_field:OnObjectFound(play_field:GetObject('coin')) end) "
         "record('caught', ok, string.find(message, 'broken OnLastItemFound') ~= nil)");
  EXPECT_EQ((Lines{"caught false true"}), Heard({"caught"}));
  EXPECT_EQ(1, LuaErrorEntries()) << "the script caught it";
  EXPECT_FALSE(level->GetPlayField()->HasObject("coin"));
  for (int i = 0; i < 40; ++i) Frame(0.05f);
  EXPECT_EQ(3, LuaErrorEntries()) << "OnObjectReachPanel and OnAllItemsFound from the timer";
  vela->Ini_WriteInt("System", "CheatsEnabled", 1);
  Key(true, SDLK_F10, SDL_SCANCODE_F10);
  Frame();
  EXPECT_EQ(4, LuaErrorEntries());
  level->Destroy();
  Frame();
  Frame();
  EXPECT_EQ(5, LuaErrorEntries()) << "OnDestroy";
}

TEST_F(LevelScriptErrorTest, AFailingOnLoadedReachesTheCallerOfLoadLevel) {
  RunLua("HANDLERS.OnLoaded = function() error('broken OnLoaded') end "
         "local ok, message = pcall(load_level, 'TestLevel', 'level.lua') "
         "record('loaded', ok, string.find(message, 'broken OnLoaded') ~= nil)");
  EXPECT_EQ((Lines{"loaded false true"}), Heard({"loaded"}));
  // A level whose script made no object: its events are skipped, but "OnLoaded" fails upward.
  RunLua("function Nothing(name) end "
         "local ok = pcall(load_level, 'Nothing', 'level.lua') record('nothing', ok)");
  EXPECT_EQ((Lines{"nothing false"}), Heard({"nothing"}));
  Frame();
}

// The level's, the inventory's and the panel's every-frame handlers: left out, they are skipped
// without a word; present and failing, each failure is one report.
TEST_F(LevelScriptErrorTest, MissingHandlersAreSkippedAndFailingOnesReportedOnceEach) {
  RunLua("ABSENT = {OnUpdate = true, OnMouseMove = true, OnUpdateCursorOverObject = true, "
         "['Inventory.OnUpdate'] = true} PanelOnUpdate = nil");
  MakeLevel();
  Object("cup", 200, 200, 1);
  MouseMove(200, 200);
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_NE(nullptr, level->GetPlayField()->GetObjectUnderMouse());
  EXPECT_EQ(0, LuaErrorEntries());
  EXPECT_TRUE(LuaErrors().empty());

  RunLua("ABSENT = {} "
         "for _, e in ipairs({'OnUpdate', 'OnMouseMove', 'OnUpdateCursorOverObject', 'Inventory.OnUpdate'}) do "
         "  HANDLERS[e] = function() error('broken ' .. e) end end "
         "function PanelOnUpdate() error('broken PanelOnUpdate') end");
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(15, LuaErrorEntries()) << "five handlers, three frames";
  EXPECT_EQ(15u, LuaErrors().size());
}

}  // namespace
