// Closing a Lua state that the binding library serves.
//
// Lua 5.1's lua_close finalizes every userdata that has a finalizer, newest first, the binding
// library's own objects (its function objects, class records and registries) among the scripts'
// ones; and a finalizer that collects, or allocates enough for the collector to step, finalizes
// the rest right there. So a script's finalizer could run after a binding it calls is gone, or
// read a bound object whose C++ side was already destroyed. Here the scripts have their last word
// first, with every binding alive: the library's own finalizers are put off until no script can
// run any more, and a bound object's C++ side is destroyed only after every script finalizer of
// the objects that existed when the close began. What scripts make while the state closes is not
// finalized, as Lua itself does not: its C++ side is destroyed quietly at the end.
#pragma once

extern "C" {
#include <lua.h>
}

#include <functional>

namespace Tamberin {

struct SLuaCloseHooks {
  // Reports the error value on the top of the stack, a finalizer's; the value stays there.
  std::function<void(lua_State*)> report;
  // Once the scripts' finalizers have all run and their objects' C++ sides are destroyed: no
  // script may run after this.
  std::function<void()> scriptsOver;
};

// Learns what the close needs of the binding library; once, right after it was opened on L.
void PrepareLuaStateClose(lua_State* L);

// Closes the main thread's state L as described above.
void CloseLuaState(lua_State* L, const SLuaCloseHooks& hooks);

}  // namespace Tamberin
