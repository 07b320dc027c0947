// The process's script host closed as the program's end closes it. Built into the game's test
// program: the finalizers use the game's bindings, and the programs whose process-wide objects
// publish themselves to Lua only once are left a host that stays open.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FileBytes.h"
#include "TempFolder.h"
#include "Tamberin/Core/Script/CScriptManager.h"

namespace {

using Tamberin::CScriptManager;

// A finalizer runs on the closing host, still the process's: a new level is refused there, a game
// state it makes and reads (a record that keeps the state alive) is freed as Lua closes, saving its
// file, and its os.exit gives the status.
// The next use makes a new host, with every class bound.
TEST(CScriptManagerClose, FinalizersRunOnTheClosingHostAndTheNextUseBindsANewOne) {
  const testsupport::TempFolder folder;
  const std::string made = folder / "made.xml";
  const std::string refused = folder / "refused.txt";
  CScriptManager::Instance()->DoString(
      "KEEP = newproxy(true)\n"
      "getmetatable(KEEP).__gc = function()\n"
      "  local ok, message = pcall(load_level, 'Level', 'level.lua')\n"
      "  local file = io.open('" + refused + "', 'w') file:write(tostring(message)) file:close()\n"
      "  local s = CGameState('" + made + "') s:SetState('made', 'in a finalizer')\n"
      "  local read = s:GetState('made'):Get(0)\n"
      "  os.exit(9)\n"
      "end");

  EXPECT_EQ(std::optional<int>(9), CScriptManager::CloseInstance());
  EXPECT_EQ(nullptr, CScriptManager::Existing());
  EXPECT_NE(std::string::npos, testsupport::ReadBytes(refused).find("load_level is refused: the scripts are closing"))
      << testsupport::ReadBytes(refused);
  EXPECT_NE(std::string::npos, testsupport::ReadBytes(made).find("in a finalizer"));
  EXPECT_EQ(std::nullopt, CScriptManager::CloseInstance()) << "nothing is open";

  CScriptManager* next = CScriptManager::Instance();
  next->DoString("bound = type(CGameState) .. ' ' .. type(load_level) .. ' ' .. tostring(KEEP)");
  lua_State* L = next->GetState();
  lua_getglobal(L, "bound");
  EXPECT_STREQ("userdata function nil", lua_tostring(L, -1));
  lua_pop(L, 1);
}

}  // namespace
