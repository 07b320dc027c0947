// luabind gives every instance one metatable, whose "__tostring" and "__eq" fall back to printing
// and comparing the objects' addresses. Those fallbacks reach the object through its holder
// outside luabind's call guard, so a checked handle whose object is gone would throw its C++
// exception straight through the Lua VM (which is C and cannot be unwound). The guarded forms
// check the operands first and raise the Lua error "object was deleted" instead.
#pragma once

extern "C" {
#include <lua.h>
}

namespace Tamberin {

// Call once per state, after luabind::open.
void GuardInstanceOperators(lua_State* L);

}  // namespace Tamberin
