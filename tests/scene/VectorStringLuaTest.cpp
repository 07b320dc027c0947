// The string list scripts receive from the engine: read, grown and shrunk from Lua, with an index
// outside the list a catchable Lua error rather than a read past the end.
#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "Tamberin/Core/Script/CScriptManager.h"

namespace {

TEST(VectorStringLua, ScriptsReadGrowAndShrinkAListAndOutOfRangeIsAnError) {
  Tamberin::CScriptManager* host = Tamberin::CScriptManager::Instance();
  lua_State* L = host->GetState();
  luabind::globals(L)["list"] = std::vector<std::string>{"a", "b", "c"};
  host->DoString(R"(
    list:push_back("d")
    list:erase(0)
    result = list:size() .. " " .. list:get(0) .. list:get(2)
    local bad = {}
    for _, call in ipairs({function() return list:get(3) end, function() return list:get(-1) end,
                           function() list:erase(3) end}) do
      local ok, message = pcall(call)
      bad[#bad + 1] = tostring(ok) .. ":" .. tostring(string.find(tostring(message), "outside") ~= nil)
    end
    result = result .. " " .. table.concat(bad, " ") .. " " .. list:size()
  )");
  lua_getglobal(L, "result");
  const char* result = lua_tostring(L, -1);
  EXPECT_EQ("3 bd false:true false:true false:true 3", std::string(result ? result : "(none)"));
  lua_pop(L, 1);
  EXPECT_EQ(3u, luabind::object_cast<std::vector<std::string>>(luabind::globals(L)["list"]).size())
      << "the script's copy is the one it changed";
}

}  // namespace
