// Core/Script/: the script host, the binder queue, Lua callbacks and handles, and the console.
// Depends on Lua, luabind, the engine and App/, Elements/, Log/, Resources/ and Utils/ beside it;
// the classes to bind are handed over by the program, so no layer above is named here.
//
// The script host: the program's one Lua 5.1 state with luabind opened on it. Every entry runs
// what waits in the binder queue first (so the classes are bound before any Lua code sees the
// state), restores the Lua stack top it found, and never lets a script's failure escape: a Lua
// error is shown in the console, written to the HTML log as an Error entry, and the call simply
// yields nothing.
#pragma once

extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include <functional>
#include <set>
#include <string>
#include <utility>

// Every user of the host hands objects to Lua through the same converters: those of classes with a
// lifeline go as checked handles.
#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CLuaBinderQueue.h"

namespace Tamberin {

class CConsole;
class CLuaObjectHolder;

class CScriptManager {
 public:
  // The process's host over the process-wide queue, made on first use and destroyed at exit.
  // Making it does not flush the queue: the classes are bound by what the program posted there
  // before its first entry into Lua (RegisterLuaBinder).
  static CScriptManager* Instance();
  // The host that owns a state (any of its threads), or null.
  static CScriptManager* FromState(lua_State* L);

  // A host of its own over `queue`: the process has one (Instance), tests make more.
  explicit CScriptManager(CLuaBinderQueue& queue);
  ~CScriptManager();
  CScriptManager(const CScriptManager&) = delete;
  CScriptManager& operator=(const CScriptManager&) = delete;

  // Flushes the queue (what it throws stops here); for users that work on the state directly.
  lua_State* GetState();

  // Compiles the text (its own chunk name) and runs it.
  void DoString(const std::string& text);
  void DoFile(const std::string& path);
  // Calls the global function of that name, looked up at call time; its results are dropped.
  void CallFunction(const std::string& name);
  template <class T>
  void CallFunction(const std::string& name, T argument) {
    Protected([&](lua_State* L) { luabind::call_function<void>(L, name.c_str(), argument); });
  }
  // Calls the function stored under `key` in `target` with the arguments; its results are
  // dropped. Looking the field up is protected like the call (indexing a number fails).
  template <class... Args>
  void CallField(const luabind::object& target, const std::string& key, const Args&... arguments) {
    Protected([&](lua_State*) {
      luabind::object function = luabind::call_function<luabind::object>(fieldGetter_, target, key);
      luabind::call_function<void>(function, arguments...);
    });
  }
  // The result as text; empty when the call fails or its result is no string or number.
  std::string CallFunctionForString(const std::string& name, const std::string& argument);
  std::string CallFunctionForString(const std::string& name, const std::string& first, const std::string& second);
  template <class T>
  void SetGlobal(const std::string& name, const T& value) {
    Protected([&](lua_State* L) { luabind::globals(L)[name] = value; });
  }
  // Runs CallFunction (name) at the next entry into Lua.
  void CallFunctionLater(const std::string& name);

  // Reports the error value on the top of the stack, which stays there.
  void ReportError();
  // Where Lua errors are shown; null (the default) is the process's console.
  void SetConsole(CConsole* console) { console_ = console; }

 private:
  friend class CLuaObjectHolder;
  friend int ScriptErrorCallback(lua_State* L);

  template <class F>
  bool Protected(F&& call);
  // luabind's exceptions stop here and the stack top comes back to where it was. True when the
  // work went through.
  bool Guarded(const std::function<void()>& work);
  template <class... Args>
  std::string CallForString(const std::string& name, const Args&... arguments);
  // Runs the compiled chunk, or reports why it did not compile or failed.
  void RunLoadedChunk(lua_State* L, int loadStatus);
  void ReportErrorOn(lua_State* L);
  void ShowInConsole(const std::string& line);

  lua_State* L_;
  CLuaBinderQueue& queue_;
  CConsole* console_ = nullptr;
  std::set<CLuaObjectHolder*> holders_;
  luabind::object fieldGetter_;
};

// Runs a call into Lua after what waits in the queue. A failure of either is kept apart from the
// other, so a failing deferred call does not cancel the entry's own work.
template <class F>
bool CScriptManager::Protected(F&& call) {
  GetState();
  return Guarded([&] { call(L_); });
}

// The traceback of the error value on the top of the stack, pushed on top of it when the debug
// library is there and the value is a string or a number; the stack is otherwise left as it was.
// Returns 1.
int ScriptTraceback(lua_State* L);
// luabind's error handler for its protected calls: reports the error on the host of the state and
// returns the error value as the call's error.
int ScriptErrorCallback(lua_State* L);

}  // namespace Tamberin
