#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/algorithm/string/replace.hpp>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "ScriptHostFixture.h"
#include "TempFolder.h"

namespace {

using CScriptManagerTest = ScriptHostFixture;

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

TEST_F(CScriptManagerTest, FailingFileGivesTheMarkedUpTracebackLuaProduces) {
  testsupport::TempFolder folder;
  const std::string path = folder / "a.lua";
  std::ofstream(path) << "local a = 1\nlocal b = 2\nerror('boom')\n";
  const int top = lua_gettop(L());

  host->DoFile(path);

  const std::string message = path + ":3: boom";
  lua_getglobal(L(), "debug");
  lua_getfield(L(), -1, "traceback");
  lua_pushstring(L(), message.c_str());
  lua_pushinteger(L(), 2);
  lua_call(L(), 2, 1);
  std::string expected = std::string("Lua error: ") + lua_tostring(L(), -1);
  lua_settop(L(), top);
  boost::algorithm::replace_all(expected, "\n", "<br />\n");
  boost::algorithm::replace_all(expected, "Lua error:", "<strong>Lua error:</strong>");
  boost::algorithm::replace_all(expected, "stack traceback:", "<strong>stack traceback:</strong>");

  EXPECT_EQ(std::vector<std::string>{expected}, ErrorEntries());
  EXPECT_EQ(std::vector<std::string>{message}, console.Lines()) << "one report, one console line";
}

TEST_F(CScriptManagerTest, MissingGlobalFunctionIsOneConsoleLineAndOneErrorEntry) {
  const int top = lua_gettop(L());
  host->CallFunction("NoSuchFunction");
  ASSERT_EQ(1u, console.Lines().size());
  EXPECT_EQ("attempt to call global 'NoSuchFunction' (a nil value)", console.Lines()[0]);
  EXPECT_TRUE(console.IsVisible());
  ASSERT_EQ(1u, ErrorEntries().size());
  EXPECT_TRUE(StartsWith(ErrorEntries()[0], "<strong>Lua error:</strong> ")) << ErrorEntries()[0];
  EXPECT_EQ(top, lua_gettop(L()));

  host->DoString("afterwards = 'still running'");
  EXPECT_EQ("still running", GlobalText("afterwards"));
}

// Each way the program calls into Lua names the global or the field it cannot call, as Lua names
// them in a script; what can be called (a table with __call) is called.
TEST_F(CScriptManagerTest, WhatCannotBeCalledIsNamed) {
  host->DoString("Number = 7\nTarget = {}\nCallable = setmetatable({}, {__call = function() called = 'yes' end})");
  const luabind::object target = luabind::globals(L())["Target"];
  const struct {
    std::function<void()> call;
    std::string message;
  } cases[] = {
      {[&] { host->CallFunction<int>("Missing", 1); }, "attempt to call global 'Missing' (a nil value)"},
      {[&] { host->CallFunctionForString("Number", "a"); }, "attempt to call global 'Number' (a number value)"},
      {[&] { host->CallField(target, "OnEvent", 1); }, "attempt to call field 'OnEvent' (a nil value)"},
      {[&] { host->CallFieldForResult(target, "Result"); }, "attempt to call field 'Result' (a nil value)"},
  };
  for (const auto& c : cases) {
    const size_t before = ErrorEntries().size();
    c.call();
    ASSERT_FALSE(console.Lines().empty());
    EXPECT_EQ(c.message, console.Lines().back());
    EXPECT_EQ(before + 1, ErrorEntries().size()) << c.message;
  }
  const size_t errors = ErrorEntries().size();
  host->CallFunction("Callable");
  EXPECT_EQ("yes", GlobalText("called"));
  EXPECT_EQ(errors, ErrorEntries().size());
}

TEST_F(CScriptManagerTest, SyntaxErrorShowsTheMessageOnceAndLogsOnce) {
  host->DoString("x = = 1");
  ASSERT_EQ(1u, console.Lines().size());
  EXPECT_NE(std::string::npos, console.Lines()[0].find("unexpected symbol")) << console.Lines()[0];
  ASSERT_EQ(1u, ErrorEntries().size());
  EXPECT_TRUE(StartsWith(ErrorEntries()[0], "<strong>Lua error:</strong> [string &quot;x = = 1&quot;]:1:"))
      << ErrorEntries()[0];
}

TEST_F(CScriptManagerTest, ErrorValueThatIsNoTextGivesAnEmptyMessage) {
  host->DoString("function RaiseTable() error({}) end");
  host->CallFunction("RaiseTable");
  EXPECT_EQ(std::vector<std::string>{""}, console.Lines());
  EXPECT_EQ(std::vector<std::string>{"<strong>Lua error:</strong> "}, ErrorEntries());
}

TEST_F(CScriptManagerTest, LuaErrorInsideAFunctionCarriesItsCallChain) {
  host->DoString("function Inner() error('deep') end\nfunction Outer() Inner() end");
  host->CallFunction("Outer");
  ASSERT_EQ(1u, ErrorEntries().size());
  const std::string entry = ErrorEntries()[0];
  EXPECT_NE(std::string::npos, entry.find("deep<br />\n<strong>stack traceback:</strong><br />\n")) << entry;
  EXPECT_NE(std::string::npos, entry.find("in function 'Inner'")) << entry;
  EXPECT_NE(std::string::npos, entry.find("in function &lt;")) << entry;
}

// Whatever fails, no exception leaves an entry, the stack top comes back and the failure is
// logged as often as the table says.
TEST_F(CScriptManagerTest, EachEntryCatchesEachKindOfFailure) {
  host->DoString(
      "function Fail() error('broken') end\n"
      "function Table() return {} end\n"
      "function Echo(a, b) return a .. (b or '') end");
  // Binding functions and deferred calls run inside the entry: what they throw stops there too,
  // and the entry's own work still runs.
  const std::function<void()> luabindError = [this] { luabind::call_function<void>(host->GetState(), "Fail"); };
  const std::function<void()> castFailed = [this] { luabind::call_function<int>(host->GetState(), "Table"); };
  std::vector<std::string> shown;
  const std::function<void()> entries[] = {
      [&] { host->DoString("Fail()"); },
      [&] { host->DoFile("/nonexistent/folder/script.lua"); },
      [&] { host->CallFunction("Fail"); },
      [&] { host->CallFunction<int>("Fail", 1); },
      [&] { shown.push_back(host->CallFunctionForString("Fail", "a")); },
      [&] { shown.push_back(host->CallFunctionForString("Table", "a", "b")); },
      [&] { host->SetGlobal("g", 1); },
      [&] { host->GetState(); },
  };
  const size_t expectedErrors[] = {1, 1, 1, 1, 1, 0, 0, 0};
  const int top = lua_gettop(L());
  for (size_t i = 0; i < std::size(entries); ++i) {
    size_t before = ErrorEntries().size();
    EXPECT_NO_THROW(entries[i]());
    EXPECT_EQ(expectedErrors[i], ErrorEntries().size() - before) << "entry " << i << ", Lua error";
    EXPECT_EQ(top, lua_gettop(L())) << "entry " << i;

    before = ErrorEntries().size();
    queue.Post(luabindError);
    EXPECT_NO_THROW(entries[i]());
    EXPECT_EQ(expectedErrors[i] + 1, ErrorEntries().size() - before) << "entry " << i << ", luabind::error";
    EXPECT_EQ(top, lua_gettop(L())) << "entry " << i;

    before = ErrorEntries().size();
    queue.Post(castFailed);
    EXPECT_NO_THROW(entries[i]());
    EXPECT_EQ(expectedErrors[i], ErrorEntries().size() - before) << "entry " << i << ", luabind::cast_failed";
    EXPECT_EQ(top, lua_gettop(L())) << "entry " << i;
  }
  for (const std::string& text : shown) EXPECT_EQ("", text);
  EXPECT_EQ("ab", host->CallFunctionForString("Echo", "a", "b"));
  EXPECT_EQ("a", host->CallFunctionForString("Echo", "a"));
}

// The state's allocator over Lua's own, refusing to grow the state past a limit.
struct SAllocationLimit {
  lua_Alloc original;
  void* originalData;
  size_t used;
  size_t limit;
};

void* AllocateWithinLimit(void* data, void* block, size_t oldSize, size_t newSize) {
  auto* limit = static_cast<SAllocationLimit*>(data);
  if (newSize > oldSize && limit->used + (newSize - oldSize) > limit->limit) return nullptr;
  void* result = limit->original(limit->originalData, block, oldSize, newSize);
  if (result || newSize == 0) limit->used = limit->used - oldSize + newSize;
  return result;
}

// Lua raises a memory error without calling the error handler: the entry reports it all the same,
// once, and the host goes on.
TEST_F(CScriptManagerTest, AMemoryErrorInACallIsReportedOnce) {
  host->DoString("function Grow() local t = {} for i = 1, 1e7 do t[i] = tostring(i) end end");
  SAllocationLimit limit{};
  limit.original = lua_getallocf(L(), &limit.originalData);
  limit.used = size_t(lua_gc(L(), LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(L(), LUA_GCCOUNTB, 0));
  limit.limit = limit.used + (4 << 20);
  lua_setallocf(L(), &AllocateWithinLimit, &limit);
  host->CallFunction("Grow");
  lua_setallocf(L(), limit.original, limit.originalData);

  ASSERT_EQ(1u, ErrorEntries().size());
  EXPECT_NE(std::string::npos, ErrorEntries()[0].find("not enough memory")) << ErrorEntries()[0];
  EXPECT_EQ(std::vector<std::string>{"not enough memory"}, console.Lines());
  host->DoString("afterwards = 'still running'");
  EXPECT_EQ("still running", GlobalText("afterwards"));
}

struct GuardedClass {};

// The usual guard on the globals: reading or writing a name nobody declared is an error. Each
// entry from the program reports it once and goes on, with the stack as it was; the program's own
// bindings and the clearing of freed objects' names pass it.
TEST_F(CScriptManagerTest, EveryEntryGoesThroughAGuardOnTheGlobals) {
  host->DoString(
      "function Declared(a, b) return 'declared' end\n"
      "setmetatable(_G, {\n"
      "  __index = function(_, name) error('undeclared global ' .. tostring(name), 2) end,\n"
      "  __newindex = function(_, name) error('assignment to undeclared global ' .. tostring(name), 2) end})");
  ASSERT_TRUE(ErrorEntries().empty());
  struct Case {
    const char* what;
    std::function<void()> entry;
    size_t errors;
  };
  std::vector<std::string> shown;
  const Case cases[] = {
      {"call", [&] { host->CallFunction("Misspelt"); }, 1},
      {"call with an argument", [&] { host->CallFunction<int>("Misspelt", 1); }, 1},
      {"call for text", [&] { shown.push_back(host->CallFunctionForString("Misspelt", "a")); }, 1},
      {"call for text, two", [&] { shown.push_back(host->CallFunctionForString("Misspelt", "a", "b")); }, 1},
      {"field of the globals", [&] { host->CallField(luabind::globals(L()), "Misspelt"); }, 1},
      {"field for a result", [&] { EXPECT_FALSE(host->CallFieldForResult(luabind::globals(L()), "Misspelt").is_valid()); }, 1},
      {"set", [&] { host->SetGlobal("Fresh", 1); }, 1},
      {"set to nil", [&] { host->SetGlobal("Fresh", luabind::nil); }, 1},
      {"clear", [&] { host->ClearGlobal("Fresh"); }, 0},
      {"bind", [&] { host->Bind([](lua_State* L) { luabind::module(L)[luabind::class_<GuardedClass>("GuardedClass")]; }); }, 0},
      {"declared call", [&] { shown.push_back(host->CallFunctionForString("Declared", "a")); }, 0},
      {"guard back after binding", [&] { host->DoString("Fresh = 1"); }, 1},
      // Reporting itself looks up the debug library.
      {"report without debug", [&] { host->DoString("rawset(_G, 'debug', nil) error('no debug')"); }, 1},
  };
  const int top = lua_gettop(L());
  for (const Case& c : cases) {
    const size_t before = ErrorEntries().size();
    EXPECT_NO_THROW(c.entry()) << c.what;
    EXPECT_EQ(c.errors, ErrorEntries().size() - before) << c.what;
    EXPECT_EQ(top, lua_gettop(L())) << c.what;
  }
  EXPECT_EQ((std::vector<std::string>{"", "", "declared"}), shown);
  const std::vector<std::string> errors = ErrorEntries();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(std::string::npos, errors[0].find("undeclared global Misspelt")) << errors[0];
  lua_getglobal(L(), "_G");
  lua_pushliteral(L(), "GuardedClass");
  lua_rawget(L(), -2);
  EXPECT_FALSE(lua_isnil(L(), -1)) << "the binding published its class";
  lua_settop(L(), top);
}

struct Watched {
  const Tamberin::CLifeline& GetLifeline() const { return lifeline; }
  int Value() const { return 7; }
  Tamberin::CLifeline lifeline;
};

// An object with a lifeline set as a global reaches Lua as a checked handle: once the program has
// deleted it, a use is the Lua error "object was deleted", not a use of freed memory.
TEST_F(CScriptManagerTest, AGlobalNamingADeletedObjectFailsAsALuaError) {
  host->Bind([](lua_State* state) {
    luabind::module(state)[luabind::class_<Watched>("Watched").def("Value", &Watched::Value)];
  });
  auto object = std::make_unique<Watched>();
  host->SetGlobal("watched", object.get());
  host->DoString("before = watched:Value()");
  object.reset();
  host->DoString("local ok, message = pcall(function() return watched:Value() end) after = tostring(message)");
  EXPECT_EQ("7", GlobalText("before"));
  EXPECT_NE(std::string::npos, GlobalText("after").find("object was deleted")) << GlobalText("after");
  // Printing it is a use as well (a script that logs a global it kept from an earlier start).
  host->DoString("local ok, message = pcall(function() return tostring(watched) end) printed = tostring(message)");
  EXPECT_NE(std::string::npos, GlobalText("printed").find("object was deleted")) << GlobalText("printed");
  host->DoString("x = 1 + 1");
  EXPECT_EQ("2", GlobalText("x")) << "the host stays usable";
}

// A script's os.exit stops the script and tells the program, which ends its own way; nothing is
// reported, the first status stands, and the program's next entry runs as usual.
TEST_F(CScriptManagerTest, ScriptExitGoesToTheProgramAndStopsTheScript) {
  std::vector<int> statuses;
  host->SetExitHandler([&](int status) { statuses.push_back(status); });
  EXPECT_FALSE(host->GetExitStatus());
  host->DoString("function Quit() os.exit(3) after = 'ran on' end");
  host->CallFunction("Quit");
  host->DoString("os.exit() also = 'ran on'");
  host->DoString("later = 'ran'");
  EXPECT_EQ((std::vector<int>{3, 0}), statuses);
  EXPECT_EQ(std::optional<int>(3), host->GetExitStatus());
  EXPECT_EQ("(not text)", GlobalText("after"));
  EXPECT_EQ("(not text)", GlobalText("also"));
  EXPECT_EQ("ran", GlobalText("later"));
  EXPECT_TRUE(console.Lines().empty());
  EXPECT_TRUE(ErrorEntries().empty());
}

// The program calling back into the script that called it, as the game manager does when a
// script asks it whether cheats are on.
int CallBack(lua_State* L) {
  Tamberin::CScriptManager::FromState(L)->CallFunction(luaL_checkstring(L, 1));
  return 0;
}

// After os.exit nothing more of the script runs: neither pcall, xpcall nor a coroutine's resume
// catches the stop, and a script the program called back into stops the script that called the
// program. Each next entry from the program runs as usual.
TEST_F(CScriptManagerTest, NothingCatchesAScriptExit) {
  lua_register(L(), "CallBack", &CallBack);
  host->SetExitHandler([](int) {});
  host->DoString("function Leave() os.exit(4) end");
  const char* const scripts[] = {
      "pcall(os.exit, 6) after = 'ran on'",
      "pcall(Leave) after = 'ran on'",
      "for i = 1, 3 do pcall(Leave) end after = 'ran on'",
      "xpcall(Leave, debug.traceback) after = 'ran on'",
      "xpcall(Leave, function(e) after = 'handled' return e end) after = 'ran on'",
      "CallBack('Leave') after = 'ran on'",
      "pcall(CallBack, 'Leave') after = 'ran on'",
      "coroutine.resume(coroutine.create(Leave)) after = 'ran on'",
      "coroutine.wrap(function() pcall(Leave) after = 'ran on' end)()",
      "coroutine.wrap(function() coroutine.resume(coroutine.create(Leave)) after = 'ran on' end)()",
  };
  for (const char* script : scripts) {
    host->DoString(script);
    host->DoString("later = 'ran'");
    EXPECT_EQ("(not text)", GlobalText("after")) << script;
    EXPECT_EQ("ran", GlobalText("later")) << script;
    host->DoString("later = nil");
  }
  EXPECT_TRUE(console.Lines().empty());
  EXPECT_TRUE(ErrorEntries().empty());
}

// os.exit inside a coroutine that called into the program: when the call returns, none of the
// coroutines that led to the exit runs on, and none can be resumed later (it is dead, and says so
// as Lua says it of any dead coroutine). `co` is what a later entry resumes.
TEST_F(CScriptManagerTest, AScriptExitStopsEveryCoroutineThatLedToIt) {
  lua_register(L(), "CallBack", &CallBack);
  host->SetExitHandler([](int) {});
  host->DoString("function Leave() os.exit(4) end");
  const char* const scripts[] = {
      "co = coroutine.create(function() CallBack('Leave') after = 'ran on' coroutine.yield() after = 'resumed' end)\n"
      "coroutine.resume(co)",
      "co = coroutine.create(function() pcall(CallBack, 'Leave') after = 'ran on' coroutine.yield() end)\n"
      "coroutine.resume(co)",
      "co = coroutine.create(function() coroutine.yield() CallBack('Leave') after = 'ran on' end)\n"
      "coroutine.resume(co) coroutine.resume(co)",
      "co = coroutine.wrap(function() CallBack('Leave') after = 'ran on' coroutine.yield() end)\n"
      "co()",
      "co = coroutine.wrap(function() pcall(CallBack, 'Leave') after = 'ran on' coroutine.yield() end)\n"
      "pcall(co)",
      // The coroutine that resumed the one that left stops too, however that one was resumed.
      "co = coroutine.create(function() pcall(coroutine.wrap(Leave)) after = 'ran on' coroutine.yield() end)\n"
      "coroutine.resume(co)",
      "co = coroutine.create(function()\n"
      "  coroutine.resume(coroutine.create(function() CallBack('Leave') end)) after = 'ran on' coroutine.yield()\n"
      "end)\n"
      "coroutine.resume(co)",
      "co = coroutine.wrap(function() pcall(coroutine.wrap(function() CallBack('Leave') end))\n"
      "  after = 'ran on' coroutine.yield() end)\n"
      "co()",
  };
  for (const char* script : scripts) {
    host->DoString(script);
    host->DoString("local ok, message\n"
                   "if type(co) == 'thread' then ok, message = coroutine.resume(co) else ok, message = pcall(co) end\n"
                   "later = tostring(ok) .. ' ' .. tostring(message)");
    EXPECT_EQ("(not text)", GlobalText("after")) << script;
    const std::string later = GlobalText("later");
    EXPECT_EQ(0u, later.rfind("false ", 0)) << script << ": " << later;
    EXPECT_NE(std::string::npos, later.find("cannot resume dead coroutine")) << script << ": " << later;
    host->DoString("after, later, co = nil");
  }
  EXPECT_TRUE(console.Lines().empty());
  EXPECT_TRUE(ErrorEntries().empty());
}

// A plain Lua 5.1 state running the chunk; the global's text.
std::string RunInPlainLua(const std::string& chunk, const char* global) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  std::string text = luaL_dostring(L, chunk.c_str()) == 0 ? "" : "failed: ";
  lua_getglobal(L, global);
  text += lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not text)";
  lua_close(L);
  return text;
}

// The host's coroutine.resume, coroutine.wrap and xpcall answer as Lua's own: the same results,
// the same argument errors (naming the function as the script called it) and the same messages.
TEST_F(CScriptManagerTest, TheHostsCoroutineAndXpcallAnswerAsLuasOwn) {
  const char* const calls[] = {
      "xpcall()",
      "xpcall(error)",
      "xpcall(error, nil)",
      "xpcall(error, 1)",
      "xpcall(1, function(e) return 'handled: ' .. e end)",
      "xpcall(function(...) return select('#', ...), 'b' end, print)",
      "coroutine.resume()",
      "coroutine.resume(1)",
      "coroutine.resume(coroutine.running())",
      "coroutine.resume(coroutine.create(function(a, b) return a + b, coroutine.yield(a) end), 1, 2)",
      "coroutine.resume(coroutine.create(function() error('inside') end))",
      "coroutine.resume(coroutine.create(function() error({}) end))",
      "coroutine.resume(coroutine.create(function() return coroutine.resume(coroutine.running()) end))",
      "coroutine.resume(coroutine.create(function(co) return coroutine.resume(co) end), coroutine.create(print))",
      "local co = coroutine.create(function() end) coroutine.resume(co) return coroutine.resume(co)",
      "coroutine.wrap()",
      "coroutine.wrap(print)",
      "coroutine.wrap(function(a) return a, coroutine.yield(a + 1) end)(1)",
      "coroutine.wrap(function() error('inside') end)()",
      "coroutine.wrap(function() error('inside', 0) end)()",
      "local f = coroutine.wrap(function() end) f() return f()",
  };
  for (const char* call : calls) {
    const std::string chunk = std::string("local function results(...)\n"
                                          "  local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end\n"
                                          "  return table.concat(t, ', ')\n"
                                          "end\n"
                                          "outcome = results(pcall(function() ") +
                              call + " end))";
    host->DoString(chunk);
    EXPECT_EQ(RunInPlainLua(chunk, "outcome"), GlobalText("outcome")) << call;
  }
  EXPECT_TRUE(ErrorEntries().empty());
}

// A chunk as the host runs it: an entry costs two C call levels more than a plain lua_pcall (its
// protected call, and the call that lets the collector run), which a plain state spends on two
// pcalls.
std::string AsTheHostEnters(const std::string& chunk) { return "pcall(pcall, function()\n" + chunk + "\nend)"; }

// Coroutines and xpcall nest as deep as in a plain Lua 5.1 state entered as the host enters, and the
// innermost fails with the same message.
TEST_F(CScriptManagerTest, CoroutinesAndXpcallNestAsDeepAsInLuasOwn) {
  const char* const calls[] = {
      "coroutine.resume(coroutine.create(nest))",
      "pcall(coroutine.wrap(nest))",
      "xpcall(nest, function(e) return e end)",
      "pcall(nest)",
  };
  for (const char* call : calls) {
    const std::string chunk = std::string("depth = 0\n"
                                          "local function nest()\n"
                                          "  depth = depth + 1\n"
                                          "  local ok, message = ") +
                              call +
                              "\n"
                              "  if not ok and not innermost then innermost = tostring(message) end\n"
                              "end\n"
                              "nest()\n"
                              "reached = depth .. ': ' .. innermost";
    host->DoString(chunk);
    const std::string expected = RunInPlainLua(AsTheHostEnters(chunk), "reached");
    EXPECT_NE(std::string::npos, expected.find("stack overflow")) << expected;
    EXPECT_EQ(expected, GlobalText("reached")) << call;
    host->DoString("innermost = nil");
  }
}

// Once the stopped script is done, what the host put in its way works as the library's own: a
// script's debug hook is back, xpcall's handler sees ordinary errors, resume hands results over.
TEST_F(CScriptManagerTest, AfterAStopTheLibraryWorksAsItsOwn) {
  host->SetExitHandler([](int) {});
  host->DoString("lines = 0 debug.sethook(function() lines = lines + 1 end, 'l')");
  host->DoString("os.exit(1)");
  host->DoString("lines = 0\nlocal a = 1\nlocal b = 2");
  EXPECT_EQ("2", GlobalText("lines"));
  host->DoString("debug.sethook()");
  host->DoString("local ok, e = xpcall(function() error('plain', 0) end, function(e) return 'handled ' .. e end)\n"
                 "handled = tostring(ok) .. ' ' .. e\n"
                 "local ok, a, b = coroutine.resume(coroutine.create(function(x) return x + 1, 'two' end), 1)\n"
                 "resumed = tostring(ok) .. ' ' .. a .. ' ' .. b\n"
                 "noHandler = tostring(xpcall(error, nil))");
  EXPECT_EQ("false handled plain", GlobalText("handled"));
  EXPECT_EQ("true 2 two", GlobalText("resumed"));
  EXPECT_EQ("false", GlobalText("noHandler"));
  EXPECT_TRUE(ErrorEntries().empty());
}

// A pipe in a script's place is refused at once, as the other readers refuse what is not a
// regular file. The writer waits on the pipe, never the test: it is let go once the host is done.
TEST_F(CScriptManagerTest, AScriptThatIsAPipeIsRefusedWithoutWaiting) {
  testsupport::TempFolder folder;
  const std::string path = folder / "GameInit.lua";
  ASSERT_EQ(0, mkfifo(path.c_str(), 0644));
  std::thread writer([&] {
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    const char text[] = "reached = 'yes'\n";
    (void)!write(fd, text, sizeof text - 1);
    close(fd);
  });
  host->DoFile(path);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  close(reader);

  EXPECT_EQ("(not text)", GlobalText("reached"));
  ASSERT_EQ(1u, ErrorEntries().size());
  EXPECT_NE(std::string::npos, ErrorEntries()[0].find("not a regular file")) << ErrorEntries()[0];
  EXPECT_EQ(1u, console.Lines().size());
}

TEST_F(CScriptManagerTest, ANumberReturnedForAStringComesBackAsText) {
  host->DoString("function Number(a, b) return tonumber(a) * (tonumber(b) or 1) end\n"
                 "function Nothing() end");
  EXPECT_EQ("42", host->CallFunctionForString("Number", "42"));
  EXPECT_EQ("1.5", host->CallFunctionForString("Number", "3", "0.5"));
  EXPECT_EQ("1e+20", host->CallFunctionForString("Number", "1e20"));
  EXPECT_EQ("", host->CallFunctionForString("Nothing", "x")) << "no result is no text";
  EXPECT_TRUE(ErrorEntries().empty());
}

TEST_F(CScriptManagerTest, ManyFailingCallsLeaveTheStackAndMemoryFlat) {
  host->DoString("function Fail(n) error('failure ' .. n) end");
  // Lua's tables (the string table, luabind's caches) settle at their sizes first.
  for (int i = 0; i < 100; ++i) host->CallFunction<int>("Fail", i);
  lua_gc(L(), LUA_GCCOLLECT, 0);
  const int top = lua_gettop(L());
  const int kilobytes = lua_gc(L(), LUA_GCCOUNT, 0);
  for (int i = 0; i < 5000; ++i) {
    host->CallFunction<int>("Fail", i);
    host->DoString("error('again')");
  }
  lua_gc(L(), LUA_GCCOLLECT, 0);
  EXPECT_EQ(top, lua_gettop(L()));
  EXPECT_LE(lua_gc(L(), LUA_GCCOUNT, 0), kilobytes + 1);
  EXPECT_EQ(10100u, ErrorEntries().size());
}

// A script's error message of 48 MB: the console and the log keep its first few kilobytes,
// cut at a character's start, with the whole length; the log still gets the traceback.
TEST_F(CScriptManagerTest, HugeErrorMessagesAreCutForTheConsoleAndTheLog) {
  host->DoString("error(string.rep('\xe2\x82\xac', 16 * 1024 * 1024), 0)");
  host->DoString("function Huge() error(string.rep('y', 8 * 1024 * 1024)) end");
  host->CallFunction("Huge");
  ASSERT_EQ(2u, console.Lines().size());
  for (const std::string& line : console.Lines()) {
    EXPECT_LE(line.size(), 4200u);
    EXPECT_NE(std::string::npos, line.find("... (")) << line.substr(0, 100);
  }
  EXPECT_NE(std::string::npos, console.Lines()[0].find("\xe2\x82\xac... (50331648 bytes)"));
  const std::vector<std::string> entries = ErrorEntries();
  ASSERT_EQ(2u, entries.size());
  for (const std::string& entry : entries) {
    EXPECT_LE(entry.size(), 24u << 10);
    EXPECT_NE(std::string::npos, entry.find("stack traceback:"));
  }
}

TEST_F(CScriptManagerTest, DeferredCallRunsAtTheNextEntry) {
  host->DoString("calls = 0 function Count() calls = calls + 1 end");
  host->CallFunctionLater("Count");
  EXPECT_TRUE(!queue.IsEmpty());
  host->DoString("seen = calls");
  EXPECT_EQ("1", GlobalText("seen"));
  EXPECT_EQ("1", GlobalText("calls"));
}

TEST_F(CScriptManagerTest, ErrorCallbackFindsTheHostOfItsState) {
  EXPECT_EQ(host.get(), Tamberin::CScriptManager::FromState(L()));
  lua_State* thread = lua_newthread(L());
  EXPECT_EQ(host.get(), Tamberin::CScriptManager::FromState(thread));
  lua_pop(L(), 1);
}

}  // namespace
