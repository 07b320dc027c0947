#include "Tamberin/Core/Script/InstanceOperators.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/format_signature.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/detail/operator_id.hpp>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "Tamberin/Core/Script/CCheckedHandle.h"

extern "C" {
#include <lauxlib.h>
}

namespace Tamberin {
namespace {

using luabind::detail::object_rep;

// luabind's dispatcher reads the event's name and whether it is unary from its upvalues 1 and 2.
// The guard keeps them there, with luabind's closure after them, and runs the dispatcher as a
// plain C call in its own frame: the guard costs a script no C call level.
constexpr int kEventName = 1;
constexpr int kDispatcherUpvalues = 2;
constexpr int kDispatcher = kDispatcherUpvalues + 1;

// Asks the holder for the object as luabind's fallbacks would, but where a throw can be caught.
bool HoldsDeletedObject(lua_State* L, int index) {
  object_rep* instance = luabind::detail::get_instance(L, index);
  if (!instance) return false;
  const luabind::detail::class_rep* cls = instance->crep();
  try {
    instance->get_instance(cls->classes().get(cls->type()));
  } catch (const std::exception&) {
    return true;
  }
  return false;
}

// Whether the object's class defines the event: a bound operator, or a method of a script's class.
bool Defines(lua_State* L, int index) {
  lua_pushvalue(L, lua_upvalueindex(kEventName));
  lua_gettable(L, index);
  const bool defined = !lua_isnil(L, -1);
  lua_pop(L, 1);
  return defined;
}

// luabind's fallbacks that give a result instead of an error: printing and comparing an object.
bool HasFallback(lua_State* L) {
  const char* event = lua_tostring(L, lua_upvalueindex(kEventName));
  return std::strcmp(event, "__eq") == 0 || std::strcmp(event, "__tostring") == 0;
}

// luabind's message for an event no operand defines, naming the class of the object at `index`.
// The class name is on the Lua stack before the error is raised, which skips C++ destructors.
void PushNoOperator(lua_State* L, int index) {
  const object_rep* instance = luabind::detail::get_instance(L, index);
  {
    const std::string name = luabind::detail::get_class_name(L, instance->crep()->type());
    lua_pushlstring(L, name.data(), name.size());
  }
  lua_pushfstring(L, "%sclass %s: no %s operator defined.", instance->is_const() ? "const " : "",
                  lua_tostring(L, -1), lua_tostring(L, lua_upvalueindex(kEventName)));
  lua_remove(L, -2);
}

// Lua calls these for an object's operator, so one of the first two operands is an object (a call
// passes the called object first, then its arguments).
int GuardedOperator(lua_State* L) {
  const int operands = std::min(lua_gettop(L), 2);
  int object = 0;
  for (int i = operands; i >= 1; --i) {
    if (HoldsDeletedObject(L, i)) return luaL_error(L, kObjectDeleted);
    if (luabind::detail::get_instance(L, i)) object = i;
  }
  // Only a call through the debug library passes no object; nothing past the operands is read.
  if (object == 0)
    return luaL_error(L, "no object among the operands of %s", lua_tostring(L, lua_upvalueindex(kEventName)));
  // The dispatcher runs an operator the first object that defines it defines, else its fallback
  // on the first operand.
  bool dispatch = object == 1 && HasFallback(L);
  for (int i = object; i <= operands && !dispatch; ++i) dispatch = luabind::detail::get_instance(L, i) && Defines(L, i);
  if (dispatch) return lua_tocfunction(L, lua_upvalueindex(kDispatcher))(L);
  PushNoOperator(L, object);
  return lua_error(L);
}

}  // namespace

void GuardInstanceOperators(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, luabind::detail::class_registry::get_registry(L)->cpp_instance());
  const int metatable = lua_gettop(L);
  for (int op = 0; op < luabind::detail::number_of_operators; ++op) {
    lua_pushstring(L, luabind::detail::get_operator_name(op));
    lua_pushvalue(L, -1);
    lua_rawget(L, metatable);
    const int dispatcher = lua_gettop(L);
    for (int i = 1; i <= kDispatcherUpvalues; ++i) lua_getupvalue(L, dispatcher, i);
    lua_pushvalue(L, dispatcher);
    lua_pushcclosure(L, &GuardedOperator, kDispatcher);
    lua_remove(L, dispatcher);
    lua_rawset(L, metatable);
  }
  lua_pop(L, 1);
}

}  // namespace Tamberin
