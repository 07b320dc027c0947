#include "Tamberin/Core/Script/CScriptManager.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "Tamberin/Core/Script/CConsole.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CLuaObjectHolder.h"
#include "Tamberin/Core/Script/InstanceOperators.h"
#include "Tamberin/Core/Script/LuaStateClose.h"
#include "Tamberin/Core/Log/LogText.h"
#include "Tamberin/Core/Log/LuaErrorMarkup.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"

namespace Tamberin {

namespace {

// Its address keys the host in its state's registry.
const char kHostKey = 0;
// Its address is the error value that stops a script after its os.exit.
const char kExitSignal = 0;

// The process's host; null before the first use and after it closed.
CScriptManager* g_process = nullptr;

// What the console and the log keep of an error message, and of its traceback.
constexpr size_t kMaxMessageBytes = kMaxLogMessageBytes;
constexpr size_t kMaxTracebackBytes = 4 * kMaxMessageBytes;

// t[k] for a call and t[k] = v, with the table's metamethods, run inside a protected call. C
// functions: a guard that lets the host's own code through (the usual strict-globals script asks
// whether the caller is C) sees the host. A value that cannot be called fails here, named as Lua
// names what a script calls: the call itself, made from C, would name nothing.
int GetCallee(lua_State* L) {
  lua_settop(L, 2);
  lua_pushvalue(L, 2);
  lua_gettable(L, 1);
  bool callable = lua_isfunction(L, 3);
  if (!callable && luaL_getmetafield(L, 3, "__call")) {
    lua_pop(L, 1);
    callable = true;
  }
  if (callable) {
    CScriptManager::RunAsScript(L, 3);
    return 1;
  }
  const char* kind = lua_rawequal(L, 1, LUA_GLOBALSINDEX) ? "global" : "field";
  return luaL_error(L, "attempt to call %s '%s' (a %s value)", kind, lua_tostring(L, 2), luaL_typename(L, 3));
}

int SetField(lua_State* L) {
  lua_settop(L, 3);
  lua_settable(L, 1);
  return 0;
}

bool IsText(lua_State* L, int index) {
  const int type = lua_type(L, index);
  return type == LUA_TSTRING || type == LUA_TNUMBER;
}

// At every instruction of a script that asked to end: it goes no further, whatever catches errors.
void StopHook(lua_State* L, lua_Debug*) {
  lua_pushlightuserdata(L, const_cast<char*>(&kExitSignal));
  lua_error(L);
}

void StopThread(lua_State* L) { lua_sethook(L, &StopHook, LUA_MASKCOUNT, 1); }

// The coroutine library's states, as it names them.
enum ECoroutineStatus { kRunning, kSuspended, kNormal, kDead };
const char* const kCoroutineStatusNames[] = {"running", "suspended", "normal", "dead"};

ECoroutineStatus CoroutineStatus(lua_State* L, lua_State* co) {
  if (L == co) return kRunning;
  switch (lua_status(co)) {
    case LUA_YIELD:
      return kSuspended;
    case 0: {
      lua_Debug active;
      if (lua_getstack(co, 0, &active) > 0) return kNormal;
      return lua_gettop(co) == 0 ? kDead : kSuspended;
    }
    default:
      return kDead;
  }
}

void SetLibraryFunction(lua_State* L, const char* table, const char* name, lua_CFunction function) {
  lua_getglobal(L, table);
  lua_pushcfunction(L, function);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

// A string or a number as text, cut after limit bytes (at a character's start) with a note of
// the whole length; any other value gives the empty text. The value itself is left unchanged (a
// number is not turned into a string on the stack).
std::string TextAt(lua_State* L, int index, size_t limit) {
  if (!IsText(L, index)) return "";
  lua_pushvalue(L, index);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  std::string result = ShortenForLog(std::string_view(text, length), limit);
  lua_pop(L, 1);
  return result;
}

}  // namespace

CScriptManager* CScriptManager::Instance() {
  if (!g_process) g_process = new CScriptManager(CLuaBinderQueue::Instance());
  return g_process;
}

CScriptManager* CScriptManager::Existing() { return g_process; }

std::optional<int> CScriptManager::CloseInstance() {
  if (!g_process) return std::nullopt;
  g_process->Close();
  const std::optional<int> status = g_process->exitStatus_;
  delete g_process;
  g_process = nullptr;
  // The next host binds the classes anew; a call deferred for this one never runs.
  CLuaBinderQueue::Instance().Restart();
  return status;
}

void CScriptManager::RefuseWhileClosing(const std::string& what) {
  if (g_process && g_process->closing_) throw std::runtime_error(what + " is refused: the scripts are closing");
}

CScriptManager* CScriptManager::FromState(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kHostKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* host = static_cast<CScriptManager*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return host;
}

CScriptManager::CScriptManager(CLuaBinderQueue& queue) : L_(luaL_newstate()), queue_(queue) {
  luaL_openlibs(L_);
  luabind::open(L_);
  PrepareLuaStateClose(L_, &ReportScriptError);
  GuardInstanceOperators(L_);
  luabind::set_pcall_callback(&ScriptErrorCallback);
  lua_pushlightuserdata(L_, const_cast<char*>(&kHostKey));
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_REGISTRYINDEX);
  lua_getglobal(L_, "os");
  lua_pushcfunction(L_, &CScriptManager::ScriptExit);
  lua_setfield(L_, -2, "exit");
  lua_pop(L_, 1);
  SetLibraryFunction(L_, "coroutine", "resume", &CScriptManager::Resume);
  SetLibraryFunction(L_, "coroutine", "wrap", &CScriptManager::Wrap);
  SetLibraryFunction(L_, "_G", "xpcall", &CScriptManager::XpcallUnlessStopping);
  SetLibraryFunction(L_, "_G", "collectgarbage", &CScriptManager::CollectGarbage);
  lua_getglobal(L_, "class");
  lua_pushcclosure(L_, &CScriptManager::DefineClass, 1);
  lua_setglobal(L_, "class");
}

CScriptManager::~CScriptManager() { Close(); }

void CScriptManager::Close() {
  if (!L_) return;
  closing_ = true;
  // luabind objects unreference themselves in the state: they must go before it closes. What a
  // finalizer hands over to be kept is not held (see CLuaObjectHolder).
  for (CLuaObjectHolder* holder : holders_) holder->Forget();
  holders_.clear();
  CloseLuaState(L_, [this] { scriptsOver_ = true; });
  L_ = nullptr;
}

lua_State* CScriptManager::GetState() {
  if (!L_ || scriptsOver_) return nullptr;
  if (stopping_) EndStopOutsideScripts();
  Guarded([this] { queue_.Flush(); });
  return L_;
}

namespace {

struct SEntry {
  const std::function<void()>* work = nullptr;
  bool done = false;
  std::exception_ptr failure;
};

// Lua raises a memory error without calling the error handler: its message is the one Lua keeps.
bool IsMemoryError(lua_State* L) {
  lua_pushliteral(L, "not enough memory");
  const bool memory = lua_rawequal(L, -1, -2);
  lua_pop(L, 1);
  return memory;
}

}  // namespace

// The protected call of an entry. No exception crosses Lua's frames: luabind's end the work, any
// other is carried over them. A failed call has been reported by the error handler, unless Lua
// failed to allocate.
int CScriptManager::RunEntry(lua_State* L) {
  auto* entry = static_cast<SEntry*>(lua_touserdata(L, 1));
  lua_pop(L, 1);
  try {
    (*entry->work)();
    entry->done = true;
  } catch (const luabind::error&) {
    if (IsMemoryError(L)) ReportScriptError(L);
  } catch (const luabind::cast_failed&) {
  } catch (...) {
    entry->failure = std::current_exception();
  }
  return 0;
}

bool CScriptManager::Guarded(const std::function<void()>& work) {
  if (!L_ || scriptsOver_) return false;
  const CCollectorHold hold(this);
  SEntry entry;
  entry.work = &work;
  const int top = lua_gettop(L_);
  if (lua_cpcall(L_, &RunEntry, &entry) != 0) {
    // The report runs Lua too (the value's text, a script's traceback): protected as well.
    HoldCollector();
    lua_pushcfunction(L_, &ReportScriptError);
    lua_insert(L_, -2);
    lua_pcall(L_, 1, 0, 0);
    lua_settop(L_, top);
  }
  if (entry.failure) std::rethrow_exception(entry.failure);
  return entry.done;
}

bool CScriptManager::HoldCollector() {
  // Stopped again even when held: a script that ran meanwhile may have left it running.
  lua_gc(L_, LUA_GCSTOP, 0);
  if (collectorHeld_) return false;
  collectorHeld_ = true;
  return true;
}

void CScriptManager::LetCollectorRun() {
  collectorHeld_ = false;
  // Inside a bound object's finalizer the collector stays stopped: Lua puts it back as it was once
  // the finalizer is over.
  if (!collectorStoppedByScript_ && !RunningInstanceFinalizer(L_)) lua_gc(L_, LUA_GCRESTART, 0);
}

CScriptManager::CCollectorHold::CCollectorHold(CScriptManager* host)
    : host_(host), took_(host && host->L_ && host->HoldCollector()) {}

CScriptManager::CCollectorHold::~CCollectorHold() {
  if (took_ && host_->L_) host_->LetCollectorRun();
}

void CScriptManager::RunAsScript(lua_State* L, int index) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index += lua_gettop(L) + 1;
  lua_pushvalue(L, index);
  lua_pushcclosure(L, &CScriptManager::CallAsScript, 1);
  lua_replace(L, index);
}

int CScriptManager::CallAsScript(lua_State* L) {
  CScriptManager* host = FromState(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  const bool held = host && host->collectorHeld_;
  if (held) host->LetCollectorRun();
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  // An error skips this: the error handler holds the collector again (ScriptErrorCallback).
  if (held) host->HoldCollector();
  return lua_gettop(L);
}

namespace {

// lua_gc of the option and data at 1 and 2, its result pushed.
int RunCollector(lua_State* L) {
  lua_pushinteger(L, lua_gc(L, int(lua_tointeger(L, 1)), int(lua_tointeger(L, 2))));
  return 1;
}

}  // namespace

int CScriptManager::CollectGarbage(lua_State* L) {
  static const char* const kOptions[] = {"stop", "restart", "collect", "count", "step", "setpause", "setstepmul", nullptr};
  static const int kWhat[] = {LUA_GCSTOP,  LUA_GCRESTART, LUA_GCCOLLECT,   LUA_GCCOUNT,
                              LUA_GCSTEP,  LUA_GCSETPAUSE, LUA_GCSETSTEPMUL};
  const int what = kWhat[luaL_checkoption(L, 1, "collect", kOptions)];
  const int data = luaL_optint(L, 2, 0);
  CScriptManager* host = FromState(L);
  if (host && (what == LUA_GCSTOP || what == LUA_GCRESTART)) host->collectorStoppedByScript_ = what == LUA_GCSTOP;
  const bool stopped = host && (host->collectorHeld_ || host->collectorStoppedByScript_);
  int result = 0;
  if (stopped && (what == LUA_GCCOLLECT || what == LUA_GCSTEP)) {
    // A collection or a step leaves the collector running, a failing finalizer's too: a stopped
    // one is stopped again however it ended.
    lua_pushcfunction(L, &RunCollector);
    lua_pushinteger(L, what);
    lua_pushinteger(L, data);
    const int status = lua_pcall(L, 2, 1, 0);
    lua_gc(L, LUA_GCSTOP, 0);
    if (status != 0) return lua_error(L);
    result = int(lua_tointeger(L, -1));
    lua_pop(L, 1);
  } else if (what != LUA_GCRESTART || !stopped) {
    // A restart while the program holds the collector comes when it lets go.
    result = lua_gc(L, what, data);
  }
  switch (what) {
    case LUA_GCCOUNT:
      lua_pushnumber(L, result + lua_Number(lua_gc(L, LUA_GCCOUNTB, 0)) / 1024);
      return 1;
    case LUA_GCSTEP:
      lua_pushboolean(L, result);
      return 1;
    default:
      lua_pushnumber(L, result);
      return 1;
  }
}

void CScriptManager::DoString(const std::string& text) {
  Protected([&](lua_State* L) { RunLoadedChunk(L, luaL_loadbuffer(L, text.data(), text.size(), text.c_str())); });
}

void CScriptManager::DoFile(const std::string& path) {
  Protected([&](lua_State* L) { RunLoadedChunk(L, LoadFile(L, platform::ResolvePath(path))); });
}

int CScriptManager::LoadFile(lua_State* L, const std::string& path) {
  // Read as the other readers read: a pipe or a device in the script's place is refused, not
  // waited on.
  platform::HeapBlock content;
  std::string reason;
  if (!platform::ReadWholeFile(path, &content, &reason)) {
    const std::string message = "cannot read " + path + ": " + reason;
    lua_pushlstring(L, message.data(), message.size());
    return LUA_ERRFILE;
  }
  std::string_view text(reinterpret_cast<const char*>(content.data.get()), content.size);
  // A first line starting with '#' is skipped as the Lua loader skips it; its line feed stays, so
  // line numbers still count from the file's start.
  if (!text.empty() && text[0] == '#') text.remove_prefix(std::min(text.size(), text.find('\n')));
  return luaL_loadbuffer(L, text.data(), text.size(), ("@" + path).c_str());
}

void CScriptManager::RunLoadedChunk(lua_State* L, int loadStatus) {
  if (loadStatus == 0) RunAsScript(L, -1);
  if (loadStatus == 0 && lua_pcall(L, 0, LUA_MULTRET, 0) == 0) return;
  // A chunk that failed never came back to hold the collector again (it runs inside an entry).
  HoldCollector();
  ReportErrorOn(L);
}

void CScriptManager::CallFunction(const std::string& name) {
  Protected([&](lua_State* L) { luabind::call_function<void>(Callee(luabind::globals(L), name)); });
}

luabind::object CScriptManager::Callee(const luabind::object& target, const std::string& key) {
  // Made for the call, not kept: a kept reference would outlive the state when finalizers call
  // through the host as Lua closes.
  lua_pushcfunction(L_, &GetCallee);
  const luabind::object getter(luabind::from_stack(L_, -1));
  lua_pop(L_, 1);
  return luabind::call_function<luabind::object>(getter, target, key);
}

void CScriptManager::StoreGlobal(lua_State* L, const std::string& name) {
  const luabind::object value(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  lua_pushcfunction(L, &SetField);
  const luabind::object setter(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  luabind::call_function<void>(setter, luabind::globals(L), name, value);
}

void CScriptManager::SetGlobal(const std::string& name, luabind::detail::nil_type) {
  Protected([&](lua_State* L) {
    lua_pushnil(L);
    StoreGlobal(L, name);
  });
}

void CScriptManager::ClearGlobal(const std::string& name) {
  Protected([&](lua_State* L) {
    lua_pushlstring(L, name.data(), name.size());
    lua_pushnil(L);
    lua_rawset(L, LUA_GLOBALSINDEX);
  });
}

void CScriptManager::Bind(const std::function<void(lua_State*)>& binder) {
  lua_State* L = GetState();
  if (!L) return;
  const int top = lua_gettop(L);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  const int globals = lua_gettop(L);
  if (!lua_getmetatable(L, globals)) lua_pushnil(L);
  const int metatable = lua_gettop(L);
  lua_pushnil(L);
  lua_setmetatable(L, globals);
  // Put back however the binder ends.
  struct Restore {
    lua_State* L;
    int globals, metatable, top;
    ~Restore() {
      lua_pushvalue(L, metatable);
      lua_setmetatable(L, globals);
      lua_settop(L, top);
    }
  } restore{L, globals, metatable, top};
  Guarded([&] { binder(L); });
}

template <class... Args>
std::string CScriptManager::CallForString(const std::string& name, const Args&... arguments) {
  std::string result;
  Protected([&](lua_State* L) {
    const luabind::object value = luabind::call_function<luabind::object>(Callee(luabind::globals(L), name), arguments...);
    if (luabind::type(value) != LUA_TNUMBER) {
      result = luabind::object_cast<std::string>(value);  // anything else but a string fails here
      return;
    }
    // A number comes back as Lua writes it.
    value.push(L);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    result.assign(text, length);
    lua_pop(L, 1);
  });
  return result;
}

std::string CScriptManager::CallFunctionForString(const std::string& name, const std::string& argument) {
  return CallForString(name, argument);
}

std::string CScriptManager::CallFunctionForString(const std::string& name, const std::string& first,
                                                  const std::string& second) {
  return CallForString(name, first, second);
}

void CScriptManager::CallFunctionLater(const std::string& name) {
  queue_.Post([this, name] { CallFunction(name); });
}

void CScriptManager::ReportError() {
  if (L_) ReportErrorOn(L_);
}

int CScriptManager::ScriptExit(lua_State* L) {
  const int status = luaL_optint(L, 1, EXIT_SUCCESS);
  if (CScriptManager* host = FromState(L)) host->StopScript(L, status);
  lua_pushlightuserdata(L, const_cast<char*>(&kExitSignal));
  return lua_error(L);
}

void CScriptManager::StopScript(lua_State* thread, int status) {
  if (!exitStatus_) exitStatus_ = status;
  if (!stopping_) {
    savedHook_ = lua_gethook(L_);
    savedHookMask_ = lua_gethookmask(L_);
    savedHookCount_ = lua_gethookcount(L_);
    stopping_ = true;
  }
  StopThread(thread);
  // Whatever called into the program from Lua runs on the main thread, and every coroutine running
  // now was resumed from there: each of them dies at its next instruction, for good.
  StopThread(L_);
  for (const SResumed* resumed = resumed_; resumed; resumed = resumed->outer) StopThread(resumed->thread);
  if (exitHandler_) exitHandler_(status);
}

int CScriptManager::ResumeCoroutine(lua_State* L, lua_State* co, int arguments) {
  const ECoroutineStatus status = CoroutineStatus(L, co);
  if (!lua_checkstack(co, arguments)) luaL_error(L, "too many arguments to resume");
  if (status != kSuspended) {
    lua_pushfstring(L, "cannot resume %s coroutine", kCoroutineStatusNames[status]);
    return -1;
  }
  lua_xmove(L, co, arguments);
  lua_setlevel(L, co);
  // lua_resume returns whatever the coroutine does, so the record is always taken off again.
  CScriptManager* host = FromState(L);
  const SResumed resumed{co, host ? host->resumed_ : nullptr};
  if (host) host->resumed_ = &resumed;
  const int result = lua_resume(co, arguments);
  if (host) host->resumed_ = resumed.outer;
  if (result != 0 && result != LUA_YIELD) {
    lua_xmove(co, L, 1);
    return -1;
  }
  const int results = lua_gettop(co);
  if (!lua_checkstack(L, results + 1)) luaL_error(L, "too many results to resume");
  lua_xmove(co, L, results);
  return results;
}

int CScriptManager::Resume(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  const int results = ResumeCoroutine(L, co, lua_gettop(L) - 1);
  lua_pushboolean(L, results >= 0);
  if (results < 0) {
    lua_insert(L, -2);
    return 2;
  }
  lua_insert(L, -(results + 1));
  return results + 1;
}

int CScriptManager::Wrap(lua_State* L) {
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  lua_State* co = lua_newthread(L);
  lua_pushvalue(L, 1);
  lua_xmove(L, co, 1);
  lua_pushcclosure(L, &CScriptManager::ResumeWrapped, 1);
  return 1;
}

int CScriptManager::ResumeWrapped(lua_State* L) {
  const int results = ResumeCoroutine(L, lua_tothread(L, lua_upvalueindex(1)), lua_gettop(L));
  if (results >= 0) return results;
  if (lua_isstring(L, -1)) {
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

int CScriptManager::DefineClass(lua_State* L) {
  const CScriptManager* host = FromState(L);
  // A class made now would outlive the bindings that serve it.
  if (host && host->closing_) return luaL_error(L, "class is refused: the scripts are closing");
  lua_State* main = host ? host->L_ : L;
  const int arguments = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  if (main == L) {
    lua_call(L, arguments, 1);
    return 1;
  }
  if (!lua_checkstack(main, arguments + 3)) return luaL_error(L, "stack overflow");
  // The main thread's globals wait below the call, and the calling thread's stand in for them.
  lua_pushvalue(main, LUA_GLOBALSINDEX);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_xmove(L, main, 1);
  lua_replace(main, LUA_GLOBALSINDEX);
  lua_xmove(L, main, arguments + 1);
  const int status = lua_pcall(main, arguments, 1, 0);
  lua_insert(main, -2);
  lua_replace(main, LUA_GLOBALSINDEX);
  lua_xmove(main, L, 1);
  return status == 0 ? 1 : lua_error(L);
}

int CScriptManager::XpcallUnlessStopping(lua_State* L) {
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  // Anything else fails as the library's xpcall fails with it.
  if (lua_isfunction(L, 2)) lua_pushcclosure(L, &HandleUnlessStopping, 1);
  lua_insert(L, 1);
  const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  lua_replace(L, 1);
  return lua_gettop(L);
}

int CScriptManager::HandleUnlessStopping(lua_State* L) {
  const CScriptManager* host = FromState(L);
  if (host && host->stopping_) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

void CScriptManager::EndStopOutsideScripts() {
  lua_Debug active;
  if (lua_getstack(L_, 0, &active)) return;
  stopping_ = false;
  lua_sethook(L_, savedHook_, savedHookMask_, savedHookCount_);
}

void CScriptManager::ReportErrorOn(lua_State* L) {
  // A script that asked to end the program failed at nothing.
  if (lua_touserdata(L, -1) == &kExitSignal) return;
  const CCollectorHold hold(this);
  const std::string message = TextAt(L, -1, kMaxMessageBytes);
  ShowInConsole(message);
  const int top = lua_gettop(L);
  std::string traceback;
  if (IsText(L, -1)) {
    // The traceback begins with the message it is given: the shortened one.
    lua_pushlstring(L, message.data(), message.size());
    ScriptTraceback(L);
    if (lua_gettop(L) > top + 1) traceback = TextAt(L, -1, kMaxTracebackBytes);
  }
  lua_settop(L, top);
  CGameLog::Instance().WriteHtml(CGameLog::ELevel::Error, MarkUpLuaError(message, traceback));
}

void CScriptManager::ShowInConsole(const std::string& line) {
  CConsole* console = console_ ? console_ : CConsole::Instance();
  console->AddLine(line);
  console->Show();
}

int ScriptTraceback(lua_State* L) {
  const int message = lua_gettop(L);
  const int type = message > 0 ? lua_type(L, message) : LUA_TNONE;
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return 1;
  // Raw reads: a script's guard on the globals must not fail the report of an error.
  lua_pushliteral(L, "debug");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_istable(L, -1)) {
    lua_pushliteral(L, "traceback");
    lua_rawget(L, -2);
    if (lua_isfunction(L, -1)) {
      lua_pushvalue(L, message);
      lua_pushinteger(L, 2);
      // A traceback function that fails leaves no traceback rather than escaping unprotected.
      if (lua_pcall(L, 2, 1, 0) == 0) {
        lua_replace(L, message + 1);
        return 1;
      }
    }
  }
  lua_settop(L, message);
  return 1;
}

int ReportScriptError(lua_State* L) {
  if (CScriptManager* host = CScriptManager::FromState(L)) host->ReportErrorOn(L);
  // The error value stays the message that was raised.
  return 1;
}

int ScriptErrorCallback(lua_State* L) {
  // Back in the program's hands: the entry that made the call lets the collector go.
  if (CScriptManager* host = CScriptManager::FromState(L)) host->HoldCollector();
  return ReportScriptError(L);
}

}  // namespace Tamberin
