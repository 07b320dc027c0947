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

// Learns what the close needs of the binding library; once, right after it was opened on L. From
// then on a bound object's finalizer runs its class's __finalize protected, with `errorHandler`
// reporting a failure, and its C++ side goes however __finalize ended.
void PrepareLuaStateClose(lua_State* L, lua_CFunction errorHandler);

// True while a bound object's finalizer runs on L. Lua keeps its collector from stepping for the
// length of a finalizer and puts it back afterwards; whatever restarts it there has the next
// finalizer run inside this one.
bool RunningInstanceFinalizer(lua_State* L);

// Closes the main thread's state L as described above; a failing finalizer is reported by the
// error handler given to PrepareLuaStateClose. `scriptsOver` runs once the scripts' finalizers
// have all run and their objects' C++ sides are destroyed: no script may run after it.
void CloseLuaState(lua_State* L, const std::function<void()>& scriptsOver);

}  // namespace Tamberin
