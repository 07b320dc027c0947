// A C function put in the place of a Lua function, which it keeps as upvalue 1 and calls on: how
// the script host changes what the library and luabind do without copying them.
#pragma once

extern "C" {
#include <lua.h>
}

namespace Tamberin {

// table[name] (the table at `index`, raw) becomes a C closure of `wrapper` over its old value.
void WrapField(lua_State* L, int index, const char* name, lua_CFunction wrapper);
// Calls upvalue 1 with the arguments on the stack, leaving `results` results.
void CallUpvalue(lua_State* L, int results);

}  // namespace Tamberin
