/*
 * Swaps a raw table field for a C closure over its old value, which the closure then calls on.
 */
#include "Tamberin/Core/Script/LuaWrap.h"

namespace Tamberin {

void WrapField(lua_State* L, int index, const char* name, lua_CFunction wrapper) {
  // A negative index is made absolute before the pushes below would shift it: -1 with 3 slots on
  // the stack becomes 3.
  const int table = index < 0 ? lua_gettop(L) + 1 + index : index;
  lua_pushstring(L, name);
  lua_pushstring(L, name);
  lua_rawget(L, table);
  lua_pushcclosure(L, wrapper, 1);
  lua_rawset(L, table);
}

void CallUpvalue(lua_State* L, int results) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, results);
}

}  // namespace Tamberin
