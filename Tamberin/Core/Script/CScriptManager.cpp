#include "Tamberin/Core/Script/CScriptManager.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "Tamberin/Core/Script/CConsole.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CLuaObjectHolder.h"
#include "Tamberin/Core/Log/LuaErrorMarkup.h"
#include "platform/Paths.h"

namespace Tamberin {

namespace {

// Its address keys the host in its state's registry.
const char kHostKey = 0;

// What the console and the log keep of an error message, and of its traceback: enough to find
// the fault, where a script's message of megabytes would take seconds and fill the log.
constexpr size_t kMaxMessageBytes = 4096;
constexpr size_t kMaxTracebackBytes = 4 * kMaxMessageBytes;

bool IsText(lua_State* L, int index) {
  const int type = lua_type(L, index);
  return type == LUA_TSTRING || type == LUA_TNUMBER;
}

// A string or a number as text, cut after limit bytes (at a character's start) with a note of
// the whole length; any other value gives the empty text. The value itself is left unchanged (a
// number is not turned into a string on the stack).
std::string TextAt(lua_State* L, int index, size_t limit) {
  if (!IsText(L, index)) return "";
  lua_pushvalue(L, index);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  std::string result;
  if (length <= limit) {
    result.assign(text, length);
  } else {
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    result.assign(text, cut);
    result += "... (" + std::to_string(length) + " bytes)";
  }
  lua_pop(L, 1);
  return result;
}

}  // namespace

CScriptManager* CScriptManager::Instance() {
  static CScriptManager host(CLuaBinderQueue::Instance());
  return &host;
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
  luabind::set_pcall_callback(&ScriptErrorCallback);
  lua_pushlightuserdata(L_, const_cast<char*>(&kHostKey));
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_REGISTRYINDEX);
  luaL_loadstring(L_, "local t, k = ... return t[k]");
  fieldGetter_ = luabind::object(luabind::from_stack(L_, -1));
  lua_pop(L_, 1);
}

CScriptManager::~CScriptManager() {
  // luabind objects unreference themselves in the state: they must go before it closes.
  for (CLuaObjectHolder* holder : holders_) holder->Forget();
  holders_.clear();
  fieldGetter_ = luabind::object();
  lua_close(L_);
}

lua_State* CScriptManager::GetState() {
  Guarded([this] { queue_.Flush(); });
  return L_;
}

bool CScriptManager::Guarded(const std::function<void()>& work) {
  const int top = lua_gettop(L_);
  bool done = false;
  try {
    work();
    done = true;
  } catch (const luabind::error&) {
  } catch (const luabind::cast_failed&) {
  }
  lua_settop(L_, top);
  return done;
}

void CScriptManager::DoString(const std::string& text) {
  Protected([&](lua_State* L) { RunLoadedChunk(L, luaL_loadbuffer(L, text.data(), text.size(), text.c_str())); });
}

void CScriptManager::DoFile(const std::string& path) {
  Protected([&](lua_State* L) { RunLoadedChunk(L, luaL_loadfile(L, platform::ResolvePath(path).c_str())); });
}

void CScriptManager::RunLoadedChunk(lua_State* L, int loadStatus) {
  if (loadStatus == 0 && lua_pcall(L, 0, LUA_MULTRET, 0) == 0) return;
  ShowInConsole(TextAt(L, -1, kMaxMessageBytes));
  ReportErrorOn(L);
}

void CScriptManager::CallFunction(const std::string& name) {
  Protected([&](lua_State* L) { luabind::call_function<void>(L, name.c_str()); });
}

template <class... Args>
std::string CScriptManager::CallForString(const std::string& name, const Args&... arguments) {
  std::string result;
  Protected([&](lua_State* L) {
    const luabind::object value = luabind::call_function<luabind::object>(L, name.c_str(), arguments...);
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

void CScriptManager::ReportError() { ReportErrorOn(L_); }

void CScriptManager::ReportErrorOn(lua_State* L) {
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
  lua_getglobal(L, "debug");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "traceback");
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

int ScriptErrorCallback(lua_State* L) {
  if (CScriptManager* host = CScriptManager::FromState(L)) host->ReportErrorOn(L);
  // The error value stays the message that was raised.
  return 1;
}

}  // namespace Tamberin
