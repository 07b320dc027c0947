#include "src/Level/ScriptEvents.h"

extern "C" {
#include <lauxlib.h>
}

namespace Tamberin {

int CScriptCallerScope::depth_ = 0;

bool IsNil(const luabind::object& object) { return !object.is_valid() || luabind::type(object) == LUA_TNIL; }

namespace detail {

namespace {

// The key is looked up inside the call, so indexing a nil or a number fails like the call.
const char kMemberCall[] = "local t, k = ... return t[k](t, select(3, ...))";

}  // namespace

luabind::object MemberCallHelper(lua_State* L) {
  luaL_loadstring(L, kMemberCall);
  luabind::object helper(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  return helper;
}

void PushMemberCall(lua_State* L, const luabind::object& target, const std::string& key) {
  luaL_loadstring(L, kMemberCall);
  if (target.is_valid())
    target.push(L);
  else
    lua_pushnil(L);
  lua_pushlstring(L, key.data(), key.size());
}

void RunUnguarded(lua_State* L, int top, int count) {
  if (lua_pcall(L, count, 0, 0) == 0) {
    lua_settop(L, top);
    return;
  }
  // The message stays on the top for luabind to raise in the calling script.
  if (CScriptCallerScope::Active()) throw luabind::error(L);
  CScriptManager::Instance()->ReportError();
  lua_settop(L, top);
}

}  // namespace detail

}  // namespace Tamberin
