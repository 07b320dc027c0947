/*
 * Tests CScriptInvocationArg on ScriptHostFixture's host. The callback calls a Lua function by
 * name, either as a field of a target value or, when the target is nil or false, as a global. A
 * missing field is reported once, without the global fallback and without leaving values on the
 * Lua stack. The callback keeps its target alive until it goes, and it can outlive the host. The
 * last test calls by name through the process-wide CScriptManager instead of the fixture.
 */
#include <gtest/gtest.h>

#include "ScriptHostFixture.h"
#include "Tamberin/Core/Script/CPointer.h"
#include "Tamberin/Core/Script/CScriptInvocationArg.h"

namespace {

using Tamberin::CPointer;
using Tamberin::CScriptInvocationArg;
using CScriptInvocationArgTest = ScriptHostFixture;

// A table target has its Seen field called with the argument alone. A nil or false target falls
// back to the global Seen. onObject's GetTarget is null.
TEST_F(CScriptInvocationArgTest, ObjectFieldOrGlobalName) {
  host->DoString(
      "function Seen(n) seen = 'global ' .. n end\n"
      "target = { Seen = function(n) seen = 'field ' .. n end }");
  luabind::object globals = luabind::globals(L());

  CPointer<CScriptInvocationArg<int>> onObject(new CScriptInvocationArg<int>("Seen", globals["target"]));
  onObject->Invoke(1);
  EXPECT_EQ("field 1", GlobalText("seen")) << "the function gets the argument alone";

  for (const char* value : {"nil", "false"}) {
    host->DoString(std::string("empty = ") + value);
    CPointer<CScriptInvocationArg<int>> fallback(new CScriptInvocationArg<int>("Seen", globals["empty"]));
    fallback->Invoke(2);
    EXPECT_EQ("global 2", GlobalText("seen")) << value << " behaves as a call by name";
  }
  EXPECT_EQ(nullptr, onObject->GetTarget());
  EXPECT_TRUE(ErrorEntries().empty());
}

TEST_F(CScriptInvocationArgTest, MissingFieldIsReportedWithoutFallingBack) {
  host->DoString("function Seen(n) seen = n end\ntarget = {}\nnumber = 5");
  luabind::object globals = luabind::globals(L());
  const int top = lua_gettop(L());
  // Both a table without Seen and a number fail, and the global Seen is not called, so seen stays
  // unset and reads "(not text)". Each failure leaves the stack top unchanged and logs one error.
  for (const char* holder : {"target", "number"}) {
    CPointer<CScriptInvocationArg<int>> callback(new CScriptInvocationArg<int>("Seen", globals[holder]));
    callback->Invoke(3);
    EXPECT_EQ("(not text)", GlobalText("seen")) << holder;
    EXPECT_EQ(top, lua_gettop(L()));
  }
  EXPECT_EQ(2u, ErrorEntries().size()) << "one report each";
}

TEST_F(CScriptInvocationArgTest, TargetLivesAsLongAsTheCallback) {
  host->DoString(
      "function MakeTarget()\n"
      "  return { Seen = function(n) seen = n end }\n"
      "end\n"
      "weak = setmetatable({}, { __mode = 'v' })");
  // The target is made inside a scope, so once the local object goes only the callback references
  // it. The weak-valued table shows whether the target gets collected.
  CPointer<CScriptInvocationArg<int>> callback;
  {
    luabind::object target = luabind::call_function<luabind::object>(L(), "MakeTarget");
    luabind::globals(L())["weak"][1] = target;
    callback = new CScriptInvocationArg<int>("Seen", target);
  }
  // A full collection while the callback is alive must not collect the target.
  lua_gc(L(), LUA_GCCOLLECT, 0);
  callback->Invoke(4);
  EXPECT_EQ("4", GlobalText("seen"));

  callback = nullptr;
  lua_gc(L(), LUA_GCCOLLECT, 0);
  host->DoString("gone = tostring(weak[1] == nil)");
  EXPECT_EQ("true", GlobalText("gone")) << "the reference went with the callback";
}

TEST_F(CScriptInvocationArgTest, CallbackThatOutlivesTheHostHoldsNothing) {
  host->DoString("target = {}");
  CPointer<CScriptInvocationArg<int>> callback(
      new CScriptInvocationArg<int>("Seen", luabind::object(luabind::globals(L())["target"])));
  // Closes the Lua state before the callback is dropped.
  host.reset();
  callback = nullptr;  // no reference is dropped in the closed state
}

}  // namespace

namespace {

// With no target, the name is looked up among the globals of the process-wide CScriptManager.
// FromState maps that manager's lua_State back to the same instance.
TEST(CScriptInvocationArg, CallbackByNameReachesTheProcessHost) {
  Tamberin::CScriptManager* host = Tamberin::CScriptManager::Instance();
  EXPECT_EQ(host, Tamberin::CScriptManager::Instance());
  EXPECT_EQ(host, Tamberin::CScriptManager::FromState(host->GetState()));
  host->DoString("function ByNameSeen(n) byNameSeen = n end");
  CPointer<CScriptInvocationArg<int>> callback(new CScriptInvocationArg<int>("ByNameSeen"));
  callback->Invoke(5);
  lua_State* L = host->GetState();
  lua_getglobal(L, "byNameSeen");
  EXPECT_EQ(5, lua_tointeger(L, -1));
  lua_pop(L, 1);
}

}  // namespace
