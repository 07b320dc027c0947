// What the script host and its binding library keep from a call made inside a coroutine outlives
// the coroutine: each kept value is made in a coroutine that is then dropped and collected, and
// afterwards used, let go and finally closed with the state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScriptHostFixture.h"
#include "Tamberin/Core/Script/CPointer.h"
#include "Tamberin/Core/Script/CScriptInvocationArg.h"

namespace {

using Tamberin::CPointer;
using Tamberin::CScriptInvocationArg;

// The callback the script's last Keep made.
CPointer<CScriptInvocationArg<int>>& Kept() {
  static CPointer<CScriptInvocationArg<int>> kept;
  return kept;
}

void Keep(const std::string& name, const luabind::object& target) {
  Kept() = new CScriptInvocationArg<int>(name, target);
}

class CoroutineKeptValuesTest : public ScriptHostFixture {
 protected:
  // A fresh host, with Keep and fromCoroutine(make, suspend).
  void Restart() {
    if (!host) {
      host = std::make_unique<Tamberin::CScriptManager>(queue);
      host->SetConsole(&console);
    }
    host->Bind([](lua_State* L) { luabind::module(L)[luabind::def("Keep", &Keep)]; });
    host->DoString(R"(
      function fromCoroutine(make, suspend)
        local co = coroutine.create(function()
          make()
          if suspend then coroutine.yield() end
        end)
        assert(coroutine.resume(co))
      end
    )");
  }
  void TearDown() override { Kept() = nullptr; }
};

TEST_F(CoroutineKeptValuesTest, WhatACollectedCoroutineMadeIsUsedLetGoAndClosed) {
  struct SCase {
    const char* what;
    const char* make;  // inside the coroutine
    std::function<void()> use;
    std::function<void()> letGo;
    const char* used;  // the global `used` after the use
  };
  const SCase cases[] = {
      {"a callback's target", "Keep('Hit', { Hit = function(n) used = 'hit ' .. n end })",
       [] { Kept()->Invoke(1); }, [] { Kept() = nullptr; }, "hit 1"},
      // The binding library keeps a class for as long as the state lives.
      {"a class the script defines",
       "class 'Made' function Made:__init() self.n = 2 end function Made:Hit() used = 'made ' .. self.n end",
       [this] { host->DoString("Made():Hit()"); }, [this] { host->DoString("Made = nil"); }, "made 2"},
  };
  for (const SCase& c : cases) {
    for (const bool suspended : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (suspended ? ", coroutine left suspended" : ", coroutine finished"));
      Restart();
      host->DoString(std::string("fromCoroutine(function() ") + c.make + " end, " + (suspended ? "true" : "false") +
                     ") collectgarbage('collect') collectgarbage('collect')");
      c.use();
      EXPECT_EQ(c.used, GlobalText("used"));
      c.letGo();
      host->DoString("collectgarbage('collect')");
      EXPECT_TRUE(ErrorEntries().empty());
      EXPECT_TRUE(console.Lines().empty());
      host.reset();
    }
  }
}

// A class made on the main thread still lands in the calling thread's globals, and a wrong name
// fails the calling script as before; the main thread keeps its own globals.
TEST_F(CoroutineKeptValuesTest, AClassFromACoroutineIsPublishedAndRefusedAsBefore) {
  Restart();
  host->DoString(R"(
    local own = setmetatable({}, { __index = _G })
    local co = coroutine.create(function()
      setfenv(0, own)
      class 'Inner'
      return pcall(class, 5)
    end)
    local _, ok, message = coroutine.resume(co)
    refused = tostring(ok) .. ' ' .. tostring(message)
    inner = tostring(rawget(own, 'Inner') ~= nil) .. ' ' .. tostring(rawget(_G, 'Inner') ~= nil)
  )");
  host->DoString("class 'Outer' main = tostring(rawequal(getfenv(0), _G)) .. ' ' .. tostring(rawget(_G, 'Outer') ~= nil)");
  EXPECT_EQ("false invalid construct, expected class name", GlobalText("refused"));
  EXPECT_EQ("true false", GlobalText("inner"));
  EXPECT_EQ("true true", GlobalText("main"));
  EXPECT_TRUE(ErrorEntries().empty());
}

}  // namespace
