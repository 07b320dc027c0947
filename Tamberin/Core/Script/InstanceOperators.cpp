#include "Tamberin/Core/Script/InstanceOperators.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>

#include <algorithm>
#include <exception>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/LuaWrap.h"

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
  for (int i = 1; i <= std::min(lua_gettop(L), 2); ++i)
    if (HoldsDeletedObject(L, i)) return luaL_error(L, kObjectDeleted);
  CallUpvalue(L, LUA_MULTRET);
  return lua_gettop(L);
}

}  // namespace

void GuardInstanceOperators(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, luabind::detail::class_registry::get_registry(L)->cpp_instance());
  for (const char* name : {"__tostring", "__eq"}) WrapField(L, -1, name, &CheckedOperator);
  lua_pop(L, 1);
}

}  // namespace Tamberin
