// Core/Script/: the script host, the binder queue, Lua callbacks and handles, and the console.
// Depends on Lua, luabind, the engine and App/, Elements/, Log/, Resources/ and Utils/ beside it;
// the classes to bind are handed over by the program, so no layer above is named here.
//
// The script host: the program's one Lua 5.1 state with luabind opened on it. Every entry runs
// what waits in the binder queue first (so the classes are bound before any Lua code sees the
// state), restores the Lua stack top it found, and never lets a script's failure escape: a Lua
// error is shown in the console, written to the HTML log as an Error entry, and the call simply
// yields nothing.
//
// Every entry of the program into Lua runs inside one protected call (Protected), its pushes of
// names and arguments included, with the collector held: in Lua 5.1 any allocation may step the
// collector and run a finalizer, whose error is raised right there, so the program's own work on
// the stack never steps it, and no Lua error unwinds through the program's frames. The collector
// runs again, as the scripts have it (collectgarbage "stop" and "restart"), while the script the
// entry calls runs (RunAsScript).
#pragma once

extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include <functional>
#include <optional>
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
  // The process's host over the process-wide queue, made on first use. Making it does not flush
  // the queue: the classes are bound by what the program posted there before its first entry into
  // Lua (RegisterLuaBinder). After CloseInstance the next use makes a new host, for which the
  // program's binders are queued again (a new start of the program in the process: tests).
  static CScriptManager* Instance();
  // The process's host, or null when none is open (before the first use, after CloseInstance):
  // for what lets go of a global it published and must not open Lua again to do so.
  static CScriptManager* Existing();
  // Closes the process's host, part of the program's end: every script finalizer runs while Lua
  // closes, with this host still the instance and every binding alive (see LuaStateClose.h), and
  // what they make that would outlive Lua is refused or let go (see IsClosing); then the host
  // goes. Returns the status of the first os.exit, a
  // finalizer's too. Nothing when no host is open.
  static std::optional<int> CloseInstance();
  // While the process's host closes, what would outlive Lua (a new screen or level) is refused:
  // throws std::runtime_error naming `what`, which a bound call turns into a Lua error.
  static void RefuseWhileClosing(const std::string& what);
  // The host that owns a state (any of its threads), or null.
  static CScriptManager* FromState(lua_State* L);

  // A host of its own over `queue`: the process has one (Instance), tests make more.
  explicit CScriptManager(CLuaBinderQueue& queue);
  // Closes the state: the held values are let go, then every script finalizer runs, then the
  // bindings go.
  ~CScriptManager();
  CScriptManager(const CScriptManager&) = delete;
  CScriptManager& operator=(const CScriptManager&) = delete;

  // Flushes the queue (what it throws stops here); for users that work on the state directly.
  lua_State* GetState();
  // Runs `work` (given the state) as an entry into Lua: after what waits in the queue, inside one
  // protected call with the collector held, the stack top restored after it. luabind's errors
  // stop here (a failed call has been reported by then, or here when Lua could not allocate); a
  // Lua error the work itself raises is reported, protected too. Other exceptions pass through.
  // True when the work went through.
  template <class F>
  bool Protected(F&& work);
  // Replaces the function at `index` with one that calls it as a script runs: with the collector
  // running while it does. Inside an entry, for the function it calls.
  static void RunAsScript(lua_State* L, int index);

  // Holds the collector for the program's own work on the stack outside an entry (a bound
  // function keeping a value); nested holds are free.
  class CCollectorHold {
   public:
    explicit CCollectorHold(CScriptManager* host);
    ~CCollectorHold();
    CCollectorHold(const CCollectorHold&) = delete;
    CCollectorHold& operator=(const CCollectorHold&) = delete;

   private:
    CScriptManager* host_;
    bool took_;
  };

  // Compiles the text (its own chunk name) and runs it.
  void DoString(const std::string& text);
  void DoFile(const std::string& path);
  // Calls the global function of that name, looked up at call time; its results are dropped.
  void CallFunction(const std::string& name);
  template <class T>
  void CallFunction(const std::string& name, T argument) {
    Protected([&](lua_State* L) { luabind::call_function<void>(Callee(luabind::globals(L), name), argument); });
  }
  // Calls the function stored under `key` in `target` with the arguments; its results are
  // dropped. Looking the field up is protected like the call (indexing a number fails). True
  // when the call went through.
  template <class... Args>
  bool CallField(const luabind::object& target, const std::string& key, const Args&... arguments) {
    return Protected([&](lua_State*) { luabind::call_function<void>(Callee(target, key), arguments...); });
  }
  // As CallField, with the call's first result; an invalid object when the call failed.
  template <class... Args>
  luabind::object CallFieldForResult(const luabind::object& target, const std::string& key, const Args&... arguments) {
    luabind::object result;
    Protected([&](lua_State*) { result = luabind::call_function<luabind::object>(Callee(target, key), arguments...); });
    return result;
  }
  // The result as text; empty when the call fails or its result is no string or number.
  std::string CallFunctionForString(const std::string& name, const std::string& argument);
  std::string CallFunctionForString(const std::string& name, const std::string& first, const std::string& second);
  // The store goes through the globals table's metamethods, protected like a call. The value is
  // taken as it is, not as const: a pointer pushed as a constant one would skip its class's
  // converter, which hands out a checked handle.
  template <class T>
  void SetGlobal(const std::string& name, T value) {
    Protected([&](lua_State* L) {
      luabind::push(L, value);
      StoreGlobal(L, name);
    });
  }
  void SetGlobal(const std::string& name, luabind::detail::nil_type);
  // Sets the global to nil without its metamethods, which can neither fail nor keep the old value
  // elsewhere: for names whose object is about to be freed.
  void ClearGlobal(const std::string& name);
  // Runs the binding function on the state with the globals table's metatable set aside, so a
  // script's guard on the globals does not stop the names it publishes.
  void Bind(const std::function<void(lua_State*)>& binder);
  // Runs CallFunction (name) at the next entry into Lua.
  void CallFunctionLater(const std::string& name);

  // Reports the error value on the top of the stack, which stays there.
  void ReportError();
  // Where Lua errors are shown; null (the default) is the process's console.
  void SetConsole(CConsole* console) { console_ = console; }
  // A script's os.exit never ends the process in the middle of a frame: the host keeps the first
  // status it was given, hands it to the handler (the program then ends its own way) and stops
  // the script as at an error that is not reported, all of it: neither pcall, xpcall nor a
  // coroutine's resume catches the stop, and a call back through the program into Lua fails, so
  // the script that called into the program stops too, with every coroutine that was running
  // (resumed, through coroutine.wrap too, and not yet back): none of them runs again. The
  // program's next entry into Lua, once the script is done, runs as usual.
  void SetExitHandler(std::function<void(int)> handler) { exitHandler_ = std::move(handler); }
  // The status of the first os.exit; none when no script asked to end.
  std::optional<int> GetExitStatus() const { return exitStatus_; }
  // True from the start of the close: finalizers run, values are no longer held (see
  // CLuaObjectHolder).
  bool IsClosing() const { return closing_; }

 private:
  friend class CLuaObjectHolder;
  friend int ReportScriptError(lua_State* L);
  friend int ScriptErrorCallback(lua_State* L);

  // The entry of Protected, once the queue is flushed.
  bool Guarded(const std::function<void()>& work);
  // The protected call of an entry.
  static int RunEntry(lua_State* L);
  // The collector stops while the program holds it; letting go restarts it unless a script
  // stopped it or a bound object's finalizer runs. True when the hold was taken here.
  bool HoldCollector();
  void LetCollectorRun();
  // The function of RunAsScript (upvalue 1: the callee).
  static int CallAsScript(lua_State* L);
  // The state's collectgarbage, as the library's own; a script's "stop" and "restart" also decide
  // whether the collector runs when the program lets it go.
  static int CollectGarbage(lua_State* L);
  template <class... Args>
  std::string CallForString(const std::string& name, const Args&... arguments);
  // The function target[key], looked up inside a protected call; throws luabind::error as a
  // failed call does, also when the value cannot be called (the error names the key).
  luabind::object Callee(const luabind::object& target, const std::string& key);
  // Pops the value on the top of the stack into the global of that name; throws as Callee does.
  void StoreGlobal(lua_State* L, const std::string& name);
  // Lets go of the held values and closes the state; the finalizers run in it, a failing one
  // reported like any script error.
  void Close();
  // Compiles the file's text, as luaL_loadfile does, with the result of lua_load.
  static int LoadFile(lua_State* L, const std::string& path);
  // Runs the compiled chunk, or reports why it did not compile or failed.
  void RunLoadedChunk(lua_State* L, int loadStatus);
  void ReportErrorOn(lua_State* L);
  // The state's os.exit.
  static int ScriptExit(lua_State* L);
  // Keeps the first status and stops every instruction on the thread and on the main thread until
  // the program's next entry from outside Lua.
  void StopScript(lua_State* thread, int status);
  // Ends the stop once no script runs.
  void EndStopOutsideScripts();
  // The library's resume, which also keeps the record of the coroutines running now: the number
  // of results moved to L, or -1 with the error on L. It calls lua_resume itself, so a coroutine
  // costs a script no more C call levels than in Lua's own library.
  static int ResumeCoroutine(lua_State* L, lua_State* co, int arguments);
  // coroutine.resume and coroutine.wrap (its function is ResumeWrapped, over the coroutine), as
  // the library's own, with the same argument errors, through ResumeCoroutine.
  static int Resume(lua_State* L);
  static int Wrap(lua_State* L);
  static int ResumeWrapped(lua_State* L);
  // luabind's "class" (its upvalue), run on the main thread with the calling thread's globals: the
  // binding library keeps each class through the thread that made it, for as long as the state
  // lives, and a coroutine's thread may be collected long before.
  static int DefineClass(lua_State* L);
  // xpcall as the library's own, except that the script's handler does not run for a stop.
  static int XpcallUnlessStopping(lua_State* L);
  static int HandleUnlessStopping(lua_State* L);
  void ShowInConsole(const std::string& line);

  lua_State* L_;
  CLuaBinderQueue& queue_;
  CConsole* console_ = nullptr;
  std::set<CLuaObjectHolder*> holders_;
  std::function<void(int)> exitHandler_;
  std::optional<int> exitStatus_;
  bool stopping_ = false;
  bool closing_ = false;
  bool collectorHeld_ = false;
  bool collectorStoppedByScript_ = false;
  // From the end of the scripts' finalizers as the state closes: no script runs any more.
  bool scriptsOver_ = false;
  // The coroutines being resumed now, innermost first; each record lives in its ResumeCoroutine.
  struct SResumed {
    lua_State* thread;
    const SResumed* outer;
  };
  const SResumed* resumed_ = nullptr;
  // The main thread's hook from before the stop, a script's own (debug.sethook), put back after it.
  lua_Hook savedHook_ = nullptr;
  int savedHookMask_ = 0;
  int savedHookCount_ = 0;
};

// A failure of what waits in the queue is kept apart from the entry, so a failing deferred call
// does not cancel the entry's own work.
template <class F>
bool CScriptManager::Protected(F&& work) {
  GetState();
  return Guarded([&] { work(L_); });
}

// The traceback of the error value on the top of the stack, pushed on top of it when the debug
// library is there and the value is a string or a number; the stack is otherwise left as it was.
// Returns 1.
int ScriptTraceback(lua_State* L);
// An error handler: reports the error on the host of the state and returns the error value as the
// call's error.
int ReportScriptError(lua_State* L);
// luabind's error handler for its protected calls: as ReportScriptError, with the collector held
// again for the program the error returns to.
int ScriptErrorCallback(lua_State* L);

}  // namespace Tamberin
