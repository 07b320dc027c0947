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
// A handler the script left out is no error: nothing happens.
const char kCallIfPresent[] = "local t, k = ... local f = t[k] if f ~= nil then return f(select(3, ...)) end";

// The chunk compiled once per state, kept in its registry under the text's address.
void PushChunk(lua_State* L, const char* text) {
  lua_pushlightuserdata(L, const_cast<char*>(text));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_isfunction(L, -1)) return;
  lua_pop(L, 1);
  luaL_loadstring(L, text);
  lua_pushlightuserdata(L, const_cast<char*>(text));
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void PushCallIfPresent(lua_State* L) { PushChunk(L, kCallIfPresent); }

bool RunGuarded(lua_State* L, int count, int results) {
  const int handler = lua_gettop(L) - count;
  CScriptManager::RunAsScript(L, handler);
  lua_pushcfunction(L, &ScriptErrorCallback);
  lua_insert(L, handler);
  const bool done = lua_pcall(L, count, results, handler) == 0;
  lua_remove(L, handler);
  return done;
}

void PushMemberCall(lua_State* L, const luabind::object& target, const std::string& key) {
  PushChunk(L, kMemberCall);
  if (target.is_valid())
    target.push(L);
  else
    lua_pushnil(L);
  lua_pushlstring(L, key.data(), key.size());
}

luabind::object RunUnguarded(lua_State* L, int count) {
  CScriptManager::RunAsScript(L, -(count + 1));
  if (lua_pcall(L, count, 0, 0) == 0) return luabind::object();
  if (CScriptCallerScope::Active()) return luabind::object(luabind::from_stack(L, -1));
  CScriptManager::Instance()->ReportError();
  return luabind::object();
}

void FailBackToCaller(const luabind::object& failure) {
  // luabind raises the value on the top in the script that called the bound operation.
  lua_State* L = CScriptManager::Instance()->GetState();
  failure.push(L);
  throw luabind::error(L);
}

}  // namespace detail

}  // namespace Tamberin
