// luabind gives every instance one metatable, whose operators (arithmetic, "..", comparisons, "#",
// unary minus, a call, tostring) all go to one dispatcher. That dispatcher takes the first operand
// as an object when neither operand defines the operator, though a script may well put a string or
// a number there ("x" .. obj), and its fallbacks for printing and comparing reach the object
// through its holder outside luabind's call guard, where a checked handle whose object is gone
// would throw its C++ exception straight through the Lua VM (which is C and cannot be unwound).
// The guarded operators check the operands first: a deleted one is the Lua error "object was
// deleted", an operator no object defines is luabind's own error naming the object's class.
#pragma once

extern "C" {
#include <lua.h>
}

namespace Tamberin {

// Call once per state, after luabind::open.
void GuardInstanceOperators(lua_State* L);

}  // namespace Tamberin
