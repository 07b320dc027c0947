// How the level's classes call their scripts. Guarded calls report a Lua error (console and HTML
// log) and go on. The level's own events are unguarded: when a script started the chain (a
// bound operation inside a CScriptCallerScope), the error travels back to that script as a Lua
// error; when the program started it (a timer, a key, a button, a destructor), it is reported
// once and dropped. Events to a nil object are skipped.
#pragma once

#include <luabind/luabind.hpp>

#include <string>

#include "Tamberin/Core/Script/CScriptManager.h"

namespace Tamberin {

// Marks a bound operation a script called; unguarded events inside it fail back to that script.
class CScriptCallerScope {
 public:
  CScriptCallerScope() { ++depth_; }
  ~CScriptCallerScope() { --depth_; }
  CScriptCallerScope(const CScriptCallerScope&) = delete;
  CScriptCallerScope& operator=(const CScriptCallerScope&) = delete;
  static bool Active() { return depth_ > 0; }

 private:
  static int depth_;
};

bool IsNil(const luabind::object& object);

// target[key](target, arguments...), reported and dropped on failure.
template <class... Args>
void CallMember(const luabind::object& target, const std::string& key, const Args&... arguments) {
  if (IsNil(target)) return;
  CScriptManager::Instance()->CallField(target, key, target, arguments...);
}

// The global function of that name with the arguments, reported and dropped on failure.
template <class... Args>
void CallGlobal(const std::string& name, const Args&... arguments) {
  CScriptManager* host = CScriptManager::Instance();
  host->CallField(luabind::globals(host->GetState()), name, arguments...);
}

namespace detail {
// The member-call helper as a function value.
luabind::object MemberCallHelper(lua_State* L);
// Runs the function on the stack below its `count` arguments without an error handler; a failure
// goes back to the calling script, or is reported when none called.
void RunUnguarded(lua_State* L, int top, int count);
// Pushes the member-call helper, the target and the key.
void PushMemberCall(lua_State* L, const luabind::object& target, const std::string& key);
}  // namespace detail

// The result of the call, reported and nil on failure.
template <class... Args>
luabind::object CallMemberForResult(const luabind::object& target, const std::string& key,
                                    const Args&... arguments) {
  if (IsNil(target)) return luabind::object();
  lua_State* L = CScriptManager::Instance()->GetState();
  const int top = lua_gettop(L);
  luabind::object result;
  try {
    result = luabind::call_function<luabind::object>(detail::MemberCallHelper(L), target, key, arguments...);
  } catch (const luabind::error&) {
  } catch (const luabind::cast_failed&) {
  }
  lua_settop(L, top);
  return result;
}

template <class... Args>
luabind::object CallGlobalForResult(const std::string& name, const Args&... arguments) {
  CScriptManager* host = CScriptManager::Instance();
  return host->CallFieldForResult(luabind::globals(host->GetState()), name, arguments...);
}

// The object as a pointer of that class; null for nil, another type or a deleted object.
template <class T>
T* ToPointer(const luabind::object& object) {
  if (IsNil(object)) return nullptr;
  try {
    return luabind::object_cast<T*>(object);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// target[key](target, arguments...), unguarded (see above). `skipNil` false lets a nil target fail.
template <class... Args>
void CallMemberUnguarded(bool skipNil, const luabind::object& target, const std::string& key,
                         const Args&... arguments) {
  if (skipNil && IsNil(target)) return;
  lua_State* L = CScriptManager::Instance()->GetState();
  const int top = lua_gettop(L);
  detail::PushMemberCall(L, target, key);
  (luabind::object(L, arguments).push(L), ...);
  detail::RunUnguarded(L, top, 2 + int(sizeof...(Args)));
}

}  // namespace Tamberin
