#include "Tamberin/Core/Script/InstanceOperators.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>

#include <algorithm>
#include <exception>

#include "Tamberin/Core/Script/CCheckedHandle.h"

extern "C" {
#include <lauxlib.h>
}

namespace Tamberin {
namespace {

// Asks the holder for the object as luabind's fallbacks would, but where a throw can be caught.
bool HoldsDeletedObject(lua_State* L, int index) {
  luabind::detail::object_rep* instance = luabind::detail::get_instance(L, index);
  if (!instance) return false;
  const luabind::detail::class_rep* cls = instance->crep();
  try {
    instance->get_instance(cls->classes().get(cls->type()));
  } catch (const std::exception&) {
    return true;
  }
  return false;
}

// Upvalue 1: luabind's own operator. No C++ object lives across the Lua calls, which may longjmp.
int CheckedOperator(lua_State* L) {
  const int operands = lua_gettop(L);
  for (int i = 1; i <= std::min(operands, 2); ++i)
    if (HoldsDeletedObject(L, i)) return luaL_error(L, kObjectDeleted);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, operands, LUA_MULTRET);
  return lua_gettop(L);
}

}  // namespace

void GuardInstanceOperators(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, luabind::detail::class_registry::get_registry(L)->cpp_instance());
  for (const char* name : {"__tostring", "__eq"}) {
    lua_pushstring(L, name);
    lua_pushstring(L, name);
    lua_rawget(L, -3);
    lua_pushcclosure(L, &CheckedOperator, 1);
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
}

}  // namespace Tamberin
