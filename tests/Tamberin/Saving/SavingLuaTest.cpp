// The Lua names of the game state, its records, player records and timers, used through the
// process's script host with the program's binder list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileBytes.h"
#include "Tamberin/Core/Timer/Timer.h"
#include "Tamberin/Saving/SPlayer.h"
#include "tests/Tamberin/Core/ScriptHostFixture.h"

namespace {

using Tamberin::CScriptManager;

// Fixture over the process's one script host, with a temporary folder for the files that scripts
// save.
class SavingLuaTest : public ScriptHostFixture {
 protected:
  void SetUp() override {
    ScriptHostFixture::SetUp();
    // As the game's scripts do: the console that an error's report makes calls it.
    Host().DoString("function RegisterConsoleCommands() end");
  }
  CScriptManager& Host() { return *CScriptManager::Instance(); }
  // lua_tostring gives null for nil, booleans and tables, which become (not text), so a global a
  // script never reached shows up. The pop returns the stack to its size before the call.
  std::string Global(const std::string& name) {
    lua_State* L = Host().GetState();
    lua_getglobal(L, name.c_str());
    const char* text = lua_tostring(L, -1);
    std::string result = text ? text : "(not text)";
    lua_pop(L, 1);
    return result;
  }

  testsupport::TempFolder files;
};

// A game state made in Lua is saved when the collector frees it: both locals are set to nil and
// the collector runs twice before the file is read.
TEST_F(SavingLuaTest, AScriptMadeGameStateSavesWhenCollected) {
  const std::string path = files / "script_state.xml";
  // The expected summary traces as follows. DEFAULT_TAG_NAME is Default, and a is under Default
  // while b is only under T. r holds 1 and 2 plus the 3 added through the record itself, so
  // GetSize is 3 and Get(2) is 3, and c was set to y under T.
  Host().DoString("local s = CGameState('" + path + "')\n"
                  "s:AddState('a', '1')\n"
                  "s:AddState('a', '2')\n"
                  "s:AddState('b', 'x', 'T')\n"
                  "s:SetState('c', 'y', 'T')\n"
                  "s:AddState('gone', 'z')\n"
                  "s:RemoveState('gone')\n"
                  "s:AddState('v', 'w', 'U')\n"
                  "s:RemoveStateValue('v', 'w', 'U')\n"
                  "local r = s:GetState('a')\n"
                  "r:AddValue('3')\n"
                  "summary = table.concat({DEFAULT_TAG_NAME, tostring(s:HasState('a')), tostring(s:HasState('b')),\n"
                  "  tostring(s:HasState('b', 'T')), r:GetSize(), r:Get(0), r:Get(2), tostring(r:HasValue('2')),\n"
                  "  s:GetState('c', 'T'):Get(0)}, ' ')\n"
                  "path = s:GetPath()\n"
                  "s = nil r = nil collectgarbage() collectgarbage()");
  EXPECT_TRUE(ErrorEntries().empty()) << ErrorEntries()[0];
  EXPECT_EQ("Default true false true 3 1 3 true y", Global("summary"));
  EXPECT_EQ(path, Global("path"));
  // Removing the only value of v leaves tag U empty but present, and gone leaves nothing in
  // Default.
  EXPECT_EQ(
      "<GameState>\n"
      "    <Data>\n"
      "        <Tags>\n"
      "            <Tag Name=\"Default\">\n"
      "                <State Name=\"a\" Value=\"1\"/>\n"
      "                <State Name=\"a\" Value=\"2\"/>\n"
      "                <State Name=\"a\" Value=\"3\"/>\n"
      "            </Tag>\n"
      "            <Tag Name=\"T\">\n"
      "                <State Name=\"b\" Value=\"x\"/>\n"
      "                <State Name=\"c\" Value=\"y\"/>\n"
      "            </Tag>\n"
      "            <Tag Name=\"U\"/>\n"
      "        </Tags>\n"
      "    </Data>\n"
      "</GameState>",
      testsupport::ReadBytes(path));
}

// Saving to a second path returns true, and loading that copy brings back the state cleared from
// T. Loading an absent file returns false, and the collector then writes the state's own path with
// an empty Tags.
TEST_F(SavingLuaTest, SaveLoadAndClearFromLua) {
  const std::string path = files / "a.xml";
  const std::string copy = files / "copy.xml";
  Host().DoString("local s = CGameState('" + path + "')\n"
                  "s:AddState('k', 'v', 'T')\n"
                  "saved = tostring(s:Save('" + copy + "'))\n"
                  "s:Clear('T')\n"
                  "afterTagClear = tostring(s:HasState('k', 'T'))\n"
                  "loaded = tostring(s:Load('" + copy + "'))\n"
                  "afterLoad = tostring(s:HasState('k', 'T'))\n"
                  "s:Clear()\n"
                  "afterClear = tostring(s:HasState('k', 'T'))\n"
                  "missing = tostring(s:Load('" + files / "absent.xml" + "'))\n"
                  "s = nil collectgarbage()");
  EXPECT_TRUE(ErrorEntries().empty()) << ErrorEntries()[0];
  EXPECT_EQ("true", Global("saved"));
  EXPECT_EQ("false", Global("afterTagClear"));
  EXPECT_EQ("true", Global("loaded"));
  EXPECT_EQ("true", Global("afterLoad"));
  EXPECT_EQ("false", Global("afterClear"));
  EXPECT_EQ("false", Global("missing"));
  EXPECT_EQ("<GameState>\n    <Data>\n        <Tags/>\n    </Data>\n</GameState>", testsupport::ReadBytes(path));
}

// C++ exceptions reach Lua as errors carrying their type and message, which pcall catches.
// RemoveStateValue on a missing state adds no error entry. The unprotected GetState at the end
// stops the chunk and is logged once, so notReached is never set.
TEST_F(SavingLuaTest, MissingStatesAndIndicesAreLuaErrors) {
  Host().DoString("local s = CGameState('" + files / "e.xml" + "')\n"
                  "s:AddState('one', '1')\n"
                  "local ok, message = pcall(function() return s:GetState('absent') end)\n"
                  "missingState = tostring(ok) .. ' ' .. message\n"
                  "ok, message = pcall(function() return s:GetState('one'):Get(1) end)\n"
                  "badIndex = tostring(ok) .. ' ' .. message\n"
                  "s:RemoveStateValue('absent', 'x')\n"
                  "s:GetState('absent', 'T')\n"
                  "notReached = 1");
  EXPECT_EQ("false std::logic_error: 'no game state \"absent\" of tag \"Default\"'", Global("missingState"));
  EXPECT_EQ("false std::logic_error: 'state value 1 asked of a state of 1 values'", Global("badIndex"));
  ASSERT_EQ(1u, ErrorEntries().size()) << "the unprotected call is reported, and the host goes on";
  EXPECT_NE(std::string::npos, ErrorEntries()[0].find("no game state &quot;absent&quot; of tag &quot;T&quot;"));
  EXPECT_EQ("(not text)", Global("notReached"));
}

// A record fetched before its state is removed, cleared or reloaded becomes a dead handle: calling
// it raises object was deleted inside pcall.
TEST_F(SavingLuaTest, ARecordKeptPastItsRemovalFailsInsteadOfReadingFreedMemory) {
  const std::string path = files / "kept.xml";
  // This chunk saves a file holding only other, so the Load case below reloads content without x.
  Host().DoString("local s = CGameState('" + path + "') s:AddState('other', 'o') s:Save('" + path + "')");
  for (const std::string& removal : std::vector<std::string>{"s:RemoveState('x')", "s:RemoveStateValue('x', '1')",
                                                             "s:Clear()", "s:Load('" + path + "')"}) {
    SCOPED_TRACE(removal);
    // Each pass makes a fresh global state in which x has exactly one value, so before is always
    // 1.
    Host().DoString("s = CGameState('" + files / "scratch.xml" + "') s:AddState('x', '1')\n"
                    "local r = s:GetState('x')\n"
                    "local before = r:GetSize()\n" +
                    removal +
                    "\n"
                    "local ok, message = pcall(function() return r:GetSize() end)\n"
                    "kept = before .. ' ' .. tostring(ok) .. ' ' .. tostring(message)\n"
                    "s = nil collectgarbage()");
    EXPECT_EQ("1 false std::runtime_error: 'object was deleted'", Global("kept"));
  }
  EXPECT_TRUE(ErrorEntries().empty()) << ErrorEntries()[0];
}

// Lua reaches the player's own gameState field, and assigning a Lua-made state to it takes over
// that state's contents while the player's path stays.
TEST_F(SavingLuaTest, APlayersGameStateIsTheRecordsOwn) {
  Tamberin::SPlayer player("Anna", files / "Anna_state.xml");
  player.gameState.AddState("old", "1");
  // The global points at a C++ object on this stack frame, and the second chunk sets P to nil
  // before the player leaves scope.
  Host().SetGlobal("P", &player);
  Host().DoString("P.gameState:AddState('found', 'key')\n"
                  "playerPath = P.gameState:GetPath()\n"
                  "before = P.name\n"
                  "P.name = 'Berta'");
  EXPECT_TRUE(player.gameState.HasState("found")) << "Lua reached the record's own game state";
  EXPECT_TRUE(player.gameState.HasState("old"));
  Host().DoString("local other = CGameState('" + files / "other.xml" + "')\n"
                  "other:AddState('taken', 'over')\n"
                  "P.gameState = other\n"
                  "other = nil collectgarbage()\n"
                  "P = nil");
  EXPECT_TRUE(ErrorEntries().empty()) << ErrorEntries()[0];
  EXPECT_EQ("Anna", Global("before"));
  EXPECT_EQ("Berta", player.name);
  EXPECT_EQ(files / "Anna_state.xml", Global("playerPath"));
  EXPECT_TRUE(player.gameState.HasState("taken")) << "assigning takes over the states";
  EXPECT_FALSE(player.gameState.HasState("found"));
  EXPECT_EQ(files / "Anna_state.xml", player.gameState.GetPath()) << "and keeps the player's file";
}

// Timer:Clear can be called from Lua and removes the one entry added here.
TEST_F(SavingLuaTest, TimerObjectsAnswerClear) {
  Tamberin::Timer timer;
  timer.Add([] {}, 1, "", false, 0, -1, false);
  Host().SetGlobal("timer", &timer);
  Host().DoString("timer:Clear() timer = nil");
  EXPECT_TRUE(ErrorEntries().empty()) << ErrorEntries()[0];
  EXPECT_EQ(0u, timer.Count());
}

}  // namespace
