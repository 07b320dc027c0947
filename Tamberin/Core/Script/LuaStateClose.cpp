#include "Tamberin/Core/Script/LuaStateClose.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/inheritance.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/lua_include.hpp>
#include <luabind/make_function.hpp>

#include <new>

using luabind::detail::class_rep;
using luabind::detail::object_rep;

namespace Tamberin {

namespace {

// Registry keys (their addresses): the binding library's function metatable, the handler that
// reports a finalizer's error, how deep bound objects' finalizers run, and the close under way on
// the state.
const char kFunctionMetatableKey = 0;
const char kErrorHandlerKey = 0;
const char kFinalizerDepthKey = 0;
const char kClosingKey = 0;

struct SClosing {
  const std::function<void()>* scriptsOver = nullptr;
  // Registry references to tables, in the order Lua finalized their entries: bound objects
  // (instances), and the library's own objects each followed by its own finalizer.
  int instances = LUA_NOREF;
  int bindings = LUA_NOREF;
  // Every instance made while the state closes, kept here until its C++ side goes at the end: Lua
  // finalizes none of them, and frees at once one whose metatable a script took away.
  int made = LUA_NOREF;
};

SClosing* Closing(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kClosingKey);
  auto* closing = static_cast<SClosing*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return closing;
}

void Append(lua_State* L, int table, int value) {
  lua_pushvalue(L, value);
  lua_rawseti(L, table, int(lua_objlen(L, table)) + 1);
}

// The finalizer of the library's own objects while the state closes: the object is kept, with its
// own finalizer (upvalue 1), in the table of upvalue 2.
int PutOffBindingFinalizer(lua_State* L) {
  Append(L, lua_upvalueindex(2), 1);
  Append(L, lua_upvalueindex(2), lua_upvalueindex(1));
  return 0;
}

// Calls `function` protected; a failure is reported by the state's error handler. True when the
// call went through.
bool CallReported(lua_State* L, lua_CFunction function) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kErrorHandlerKey);
  const int handler = lua_gettop(L);
  lua_pushcfunction(L, function);
  const bool done = lua_pcall(L, 0, 0, handler) == 0;
  lua_settop(L, handler - 1);
  return done;
}

int CallFinalize(lua_State* L) {
  lua_pushliteral(L, "__finalize");
  lua_gettable(L, 1);
  if (lua_isnil(L, -1)) return 0;
  lua_pushvalue(L, 1);
  lua_call(L, 1, 0);
  return 0;
}

void PushRegistryTable(lua_State* L, int reference) { lua_rawgeti(L, LUA_REGISTRYINDEX, reference); }

// Destroys the instance's C++ side as the library does, without __finalize, and leaves an empty
// instance behind: a script that still reaches it gets a Lua error, and doing it again is harmless.
void DestroyQuietly(lua_State* L, object_rep* instance) {
  class_rep* cls = instance->crep();
  instance->release_dependency_refs(L);
  instance->~object_rep();
  new (instance) object_rep(nullptr, cls);
}

// The finalizer of bound objects, in place of the library's (upvalue 1: the depth count, 2:
// CallFinalize): the class's __finalize runs as the library runs it, but protected, so a failing
// one is reported and its object still goes. Its C++ side goes at once in play; while the state
// closes the object is kept for it to go later.
int FinalizeInstance(lua_State* L) {
  lua_settop(L, 1);
  int& depth = *static_cast<int*>(lua_touserdata(L, lua_upvalueindex(1)));
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kErrorHandlerKey);
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushvalue(L, 1);
  // Nothing above allocates, so no error can leave the count raised.
  ++depth;
  lua_pcall(L, 1, 0, 2);
  --depth;
  lua_settop(L, 1);
  if (SClosing* closing = Closing(L)) {
    PushRegistryTable(L, closing->instances);
    Append(L, lua_gettop(L), 1);
  } else {
    DestroyQuietly(L, static_cast<object_rep*>(lua_touserdata(L, 1)));
  }
  return 0;
}

// Replaces the C function __gc of the metatable on the top of the stack, when it has one, with the
// closure of `function` over it and the table on the stack at `table`.
void Wrap(lua_State* L, lua_CFunction function, int table) {
  lua_pushliteral(L, "__gc");
  lua_rawget(L, -2);
  if (!lua_iscfunction(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushvalue(L, table);
  lua_pushcclosure(L, function, 2);
  lua_pushliteral(L, "__gc");
  lua_insert(L, -2);
  lua_rawset(L, -3);
}

int Collect(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}

int FinishCycle(lua_State* L) {
  while (lua_gc(L, LUA_GCSTEP, 0) == 0) {
  }
  return 0;
}

// A full collection: every object waiting for its finalizer gets it, and what is no longer
// reachable is found. A finalizer's error is reported and the others still run.
void Drain(lua_State* L) {
  for (bool done = CallReported(L, &Collect); !done; done = CallReported(L, &FinishCycle)) {
  }
}

int RunClose(lua_State* L);

// Puts the close in place: the library's finalizers are replaced, the finalizers still waiting run,
// and the last object made gets the finalizer that runs the close (Lua finalizes it first).
int Install(lua_State* L) {
  auto* closing = static_cast<SClosing*>(lua_touserdata(L, 1));
  for (int* reference : {&closing->instances, &closing->made}) {
    lua_newtable(L);
    *reference = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_newtable(L);
  lua_pushvalue(L, -1);
  closing->bindings = luaL_ref(L, LUA_REGISTRYINDEX);
  const int bindings = lua_gettop(L);

  if (const luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L)) {
    for (int metatable : {registry->cpp_class(), registry->lua_class()}) {
      PushRegistryTable(L, metatable);
      Wrap(L, &PutOffBindingFinalizer, bindings);
      lua_pop(L, 1);
    }
  }
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kFunctionMetatableKey);
  if (lua_istable(L, -1)) Wrap(L, &PutOffBindingFinalizer, bindings);
  lua_pop(L, 1);
  for (const char* tag : {&luabind::detail::classes_tag, &luabind::detail::classid_map_tag,
                          &luabind::detail::class_map_tag, &luabind::detail::cast_graph_tag}) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, tag);
    if (lua_getmetatable(L, -1)) {
      Wrap(L, &PutOffBindingFinalizer, bindings);
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }

  lua_pushlightuserdata(L, closing);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kClosingKey);
  // Lua's close runs the finalizers still waiting (a failing one stopped a collection part-way, or
  // the collector was between steps) before the last object's: they run here, or one that
  // collected would run the close inside it, and go on to call bindings the close had freed.
  Drain(L);
  lua_gc(L, LUA_GCSTOP, 0);
  lua_newuserdata(L, 1);
  lua_newtable(L);
  lua_pushcfunction(L, &RunClose);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  return 0;
}

// The instances of the table `kept` from `first` on, up to `last` (0: to its end as it grows).
void DestroyKept(lua_State* L, int kept, int first, int last) {
  PushRegistryTable(L, kept);
  for (int i = first; last == 0 ? i <= int(lua_objlen(L, -1)) : i <= last; ++i) {
    lua_rawgeti(L, -1, i);
    DestroyQuietly(L, static_cast<object_rep*>(lua_touserdata(L, -1)));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

// The finalizer of the object made last before the close: Lua runs it first, at the top of
// lua_close, so nothing of the close runs inside a script's finalizer.
int RunClose(lua_State* L) {
  SClosing* closing = Closing(L);
  if (!closing) return 0;
  Drain(L);
  // The scripts' own objects go while scripts still run (a C++ destructor may call one), then
  // what those calls left behind is collected.
  PushRegistryTable(L, closing->instances);
  const int finalized = int(lua_objlen(L, -1));
  lua_pop(L, 1);
  DestroyKept(L, closing->instances, 1, finalized);
  Drain(L);

  (*closing->scriptsOver)();
  lua_gc(L, LUA_GCSTOP, 0);
  DestroyKept(L, closing->instances, finalized + 1, 0);
  DestroyKept(L, closing->made, 1, 0);

  PushRegistryTable(L, closing->bindings);
  const int count = int(lua_objlen(L, -1));
  for (int i = 1; i + 1 <= count; i += 2) {
    lua_rawgeti(L, -1, i + 1);
    lua_rawgeti(L, -2, i);
    if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return 0;
}

void NoOp() {}

}  // namespace

void PrepareLuaStateClose(lua_State* L, lua_CFunction errorHandler) {
  const luabind::object probe = luabind::make_function(L, &NoOp);
  probe.push(L);
  lua_getupvalue(L, -1, 1);
  lua_getmetatable(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kFunctionMetatableKey);
  lua_pop(L, 2);
  lua_pushcfunction(L, errorHandler);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kErrorHandlerKey);
  *static_cast<int*>(lua_newuserdata(L, sizeof(int))) = 0;
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kFinalizerDepthKey);
  // Every bound object shares the one instance metatable.
  if (const luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L)) {
    PushRegistryTable(L, registry->cpp_instance());
    lua_pushliteral(L, "__gc");
    lua_pushvalue(L, -3);
    lua_pushcfunction(L, &CallFinalize);
    lua_pushcclosure(L, &FinalizeInstance, 2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

bool RunningInstanceFinalizer(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kFinalizerDepthKey);
  const auto* depth = static_cast<const int*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return depth && *depth > 0;
}

void CloseLuaState(lua_State* L, const std::function<void()>& scriptsOver) {
  SClosing closing;
  closing.scriptsOver = &scriptsOver;
  // Nothing collects until the close is in place.
  lua_gc(L, LUA_GCSTOP, 0);
  lua_cpcall(L, &Install, &closing);
  lua_settop(L, 0);
  lua_close(L);
}

}  // namespace Tamberin

// Every instance the binding library makes goes through here (the linker sends its calls here):
// one made while the state closes is kept, for its C++ side to be destroyed at the end.
extern "C" object_rep* __real__ZN7luabind6detail17push_new_instanceEP9lua_StatePNS0_9class_repE(lua_State* L,
                                                                                              class_rep* cls);
extern "C" object_rep* __wrap__ZN7luabind6detail17push_new_instanceEP9lua_StatePNS0_9class_repE(lua_State* L,
                                                                                              class_rep* cls) {
  object_rep* made = __real__ZN7luabind6detail17push_new_instanceEP9lua_StatePNS0_9class_repE(L, cls);
  if (const Tamberin::SClosing* closing = Tamberin::Closing(L)) {
    const int instance = lua_gettop(L);
    Tamberin::PushRegistryTable(L, closing->made);
    Tamberin::Append(L, instance + 1, instance);
    lua_pop(L, 1);
  }
  return made;
}
