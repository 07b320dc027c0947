// How the level's classes call their scripts. Guarded calls skip a handler the script left out
// (a nil member or global: handlers are optional) and report a Lua error raised inside one
// (console and HTML log) once, then go on. The level's own events are unguarded: when a script
// started the chain (a bound operation inside a CScriptCallerScope), the error travels back to
// that script as a Lua error; when the program started it (a timer, a key, a button, a
// destructor), it is reported once and dropped. Events to a nil object are skipped.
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

namespace detail {
// Pushes the function that calls t[k] (its further arguments) when that is not nil.
void PushCallIfPresent(lua_State* L);
// Runs the function on the stack below its `count` arguments as a script with the host's error
// handler, keeping `results` results; a failure is reported. True when the call went through.
bool RunGuarded(lua_State* L, int count, int results);
// Pushes the member-call helper, the target and the key.
void PushMemberCall(lua_State* L, const luabind::object& target, const std::string& key);
// Runs the function on the stack below its `count` arguments as a script without an error
// handler. A failure is the error value when it goes back to the calling script (see
// FailBackToCaller), or is reported when none called; invalid when the call went through.
luabind::object RunUnguarded(lua_State* L, int count);
// Raises the error value in the calling script, once the program's entry into Lua is over.
[[noreturn]] void FailBackToCaller(const luabind::object& failure);

template <class... Args>
void PushArguments([[maybe_unused]] lua_State* L, const Args&... arguments) {
  (luabind::object(L, arguments).push(L), ...);
}

// target[key](self..., arguments...) when the field is there: `self` is the target for a member
// call and nothing for a global. Returns the first result, nil when skipped or failed.
template <bool kSelf, class... Args>
luabind::object CallIfPresent(const luabind::object& target, const std::string& key, int results,
                              const Args&... arguments) {
  luabind::object result;
  CScriptManager::Instance()->Protected([&](lua_State* L) {
    const int top = lua_gettop(L);
    PushCallIfPresent(L);
    target.push(L);
    lua_pushlstring(L, key.data(), key.size());
    if constexpr (kSelf) target.push(L);
    PushArguments(L, arguments...);
    if (RunGuarded(L, 2 + int(kSelf) + int(sizeof...(Args)), results) && results > 0)
      result = luabind::object(luabind::from_stack(L, top + 1));
  });
  return result;
}
}  // namespace detail

// target[key](target, arguments...); skipped when the target or the member is nil, reported and
// dropped on failure.
template <class... Args>
void CallMember(const luabind::object& target, const std::string& key, const Args&... arguments) {
  if (IsNil(target)) return;
  detail::CallIfPresent<true>(target, key, 0, arguments...);
}

// The global function of that name with the arguments; skipped when there is none, reported and
// dropped on failure.
template <class... Args>
void CallGlobal(const std::string& name, const Args&... arguments) {
  lua_State* L = CScriptManager::Instance()->GetState();
  detail::CallIfPresent<false>(luabind::globals(L), name, 0, arguments...);
}

// The result of the member call; nil when the target or the member is nil or the call fails (a
// failure is reported).
template <class... Args>
luabind::object CallMemberForResult(const luabind::object& target, const std::string& key,
                                    const Args&... arguments) {
  if (IsNil(target)) return luabind::object();
  return detail::CallIfPresent<true>(target, key, 1, arguments...);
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
  luabind::object failure;
  CScriptManager::Instance()->Protected([&](lua_State* L) {
    detail::PushMemberCall(L, target, key);
    detail::PushArguments(L, arguments...);
    failure = detail::RunUnguarded(L, 2 + int(sizeof...(Args)));
  });
  if (failure.is_valid()) detail::FailBackToCaller(failure);
}

}  // namespace Tamberin
