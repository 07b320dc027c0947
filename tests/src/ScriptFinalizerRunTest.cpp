// The real program with scripts whose finalizers fail or take bound objects apart: in play, where
// the program holds the collector while it works on the Lua stack, and as Lua closes at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "EngineLogs.h"
#include "GameInput.h"
#include "GameRun.h"
#include "StartupScript.h"

namespace {

using testsupport::Count;
using testsupport::GameRun;
using testsupport::GameRunOptions;
using testsupport::OwnStartupScript;
using testsupport::SanitizerReported;
using testsupport::StartThen;

// Failing finalizers wait for the collector, each failing while FAILS_LEFT lasts. The first to fail
// leaves Lua's threshold at twice the bytes in use (LIMIT, in KB); Aim, run where the program
// holds the collector, then fills memory to within one small object of it, so that the program's
// next allocation steps the collector unless the hold stopped it again. Disarm lets the rest go
// quietly.
const std::string kAim = R"lua(
function Arm(n, fails)
  FAILS_LEFT = fails
  for i = 1, n do
    local p = newproxy(true)
    getmetatable(p).__gc = function()
      if FAILS_LEFT > 0 then
        FAILS_LEFT = FAILS_LEFT - 1
        LIMIT = LIMIT or collectgarbage('count') * 2
        error('finalizer error ' .. i)
      end
    end
  end
end
function Disarm() FAILS_LEFT = 0 end
function Aim()
  if AIMED then return end
  AIMED = true
  Arm(4, 2)
  pcall(collectgarbage, 'collect')
  if not LIMIT then return end
  FILL = {}
  for i = 1, 8192 do FILL[i] = false end
  local n, size = 0, 16384
  while size >= 64 do
    while collectgarbage('count') + (size + 100) / 1024 < LIMIT do n = n + 1 FILL[n] = string.rep(n .. ',', size / 8) end
    size = size / 2
  end
  while collectgarbage('count') + 40 / 1024 < LIMIT do n = n + 1 FILL[n] = newproxy(false) end
end
)lua";

// A guard on a table the program looks a function up in: `name` is found there only through the
// guard, as the Lua function `function`, and looking it up aims.
std::string Guarded(const std::string& table, const std::string& name, const std::string& function) {
  return "local lazy = {" + name + " = " + function + "}\n" + "setmetatable(" + table +
         ", {__index = function(t, name)\n"
         "  local f = lazy[name]\n"
         "  if f then Aim() end\n"
         "  return f\n"
         "end})\n";
}

struct HoldCase {
  const char* what;
  std::string script;
  std::string input;
  int status;
  std::vector<std::string> logged;
  // The error entries, in any order, each by parts it holds.
  std::vector<std::vector<std::string>> errors;
};

// Script code that runs inside the program's hold (a guard on the table a call is looked up in, a
// replaced traceback) makes a finalizer fail in a collection it asks for, and leaves memory just
// under the threshold that failure left; one guard first has the program run a script that fails.
// The collector is held again however that code ended, so nothing fails inside the program's own
// work: each call, post, action and report goes through, a finalizer's error is reported as a Lua
// error where a script runs, and play goes on.
TEST(GameStartupRun, AFinalizerFailingInsideTheProgramsHoldNeverFailsTheProgramsOwnWork) {
  const std::vector<HoldCase> cases = {
      {"the screen's end looked up through a guard on the globals",
       "local real = ScreenDidFinish\nrawset(_G, 'ScreenDidFinish', nil)\n" +
           Guarded("_G", "ScreenDidFinish", "function(s) Disarm() return real(s) end"),
       "",
       2,
       {"ScreenDidFinish logo"},
       {}},
      {"the screen's end looked up through a guard that first runs a broken script through the program",
       "local real = ScreenDidFinish\nrawset(_G, 'ScreenDidFinish', nil)\n"
       "local lazy = {ScreenDidFinish = function(s) Disarm() return real(s) end}\n"
       "setmetatable(_G, {__index = function(t, name)\n"
       "  local f = lazy[name]\n"
       "  if f and not AIMED then BROKEN = CreateScriptedScreen('data/Scripts/Broken.lua', 'Broken') Aim() end\n"
       "  return f\n"
       "end})\n",
       "",
       2,
       {"ScreenDidFinish logo"},
       {{"the script breaks"}}},
      {"a replaced traceback that collects, for a timer's chunk that fails",
       "debug.traceback = function(message) Aim() return 1.2345678901234e+100 end\n"
       "GTimerDoString('error(\"chunk fails\")', 0.1)\n",
       "",
       2,
       {},
       {{"chunk fails", "1.2345678901234e+100"}, {"finalizer error"}}},
      {"an observer looked up through a guard while a script posts",
       "function KeepNote(note) NOTE = note end\n" +
           Guarded("_G", "LateObserver", "function(note) Disarm() Log('late observer') end") +
           "NotificationCenter:AddObserver('KeepNote', 'moved', nil)\n"
           "NotificationCenter:AddObserver('LateObserver', 'moved', nil)\n"
           "local slider = CreateSlider()\n"
           "Log('post ' .. tostring(pcall(NotificationCenter.PostNotification, NotificationCenter, 'moved', slider)))\n"
           "slider:Destroy()\n"
           "function LookAtTheNote() Log('object after the post ' .. tostring(NOTE:GetObject())) end\n"
           "Timer('LookAtTheNote', 0.2, nil)\n",
       "",
       2,
       {"late observer", "post true", "object after the post nil"},
       {}},
      {"a button's action table with a guard, clicked",
       "ACTIONS = {}\n" +
           Guarded("ACTIONS", "OnPress", "function(button) Disarm() Log('pressed ' .. button:GetName()) end") +
           "local screen = CreateScreen()\nscreen:Show()\n"
           "local button = PlaceOnScreen(screen, CreateButton('ButtonUp', 'ButtonOver', 'ButtonDown', 'press', "
           "screen), 300, 300)\n"
           "button:SetAction('OnPress', ACTIONS)\n",
       testsupport::Click(100, 300, 300),
       2,
       {"pressed press"},
       {}},
      {"a replaced traceback that collects, for a finalizer that fails as Lua closes",
       "debug.traceback = function(message) Aim() return message end\n"
       "KEEP = newproxy(true)\n"
       "getmetatable(KEEP).__gc = function() error('the first finalizer fails') end\n"
       "LATE = {}\n"
       "for i = 1, 3 do\n"
       "  LATE[i] = newproxy(true)\n"
       "  getmetatable(LATE[i]).__gc = function() local v = Vector(i, i) Log('late ' .. i .. ' ' .. v.x) end\n"
       "end\n"
       "APP:Exit()\n",
       "",
       0,
       {"late 1 1", "late 2 2", "late 3 3"},
       {{"the first finalizer fails"}, {"finalizer error"}}},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.what);
    OwnStartupScript content;
    // A screen's script that fails once it has defined the screen's class.
    std::ofstream(content.Root() + "data/Scripts/Broken.lua")
        << "function Broken(name, screen) return {} end\nerror('the script breaks')\n";
    StartThen(content, kAim + c.script);
    GameRunOptions options = content.Options(300);
    options.input = c.input;
    GameRun run;
    EXPECT_EQ(c.status, run.Run(options)) << run.ErrorOutput();
    EXPECT_FALSE(SanitizerReported(run.ErrorOutput())) << run.ErrorOutput();
    const std::vector<std::string> entries = run.LastRunEntries();
    for (const std::string& line : c.logged)
      EXPECT_EQ(1, Count(entries, "Info: Lua: " + line, "")) << line << "\n" << run.LogText();
    const std::vector<std::string> errors = testsupport::HtmlLogTexts(run.DataFolder() + "Log.html", "Error");
    EXPECT_EQ(c.errors.size(), errors.size()) << run.LogText();
    for (const std::vector<std::string>& parts : c.errors)
      EXPECT_EQ(1, std::count_if(errors.begin(), errors.end(),
                                 [&](const std::string& e) {
                                   return std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                                     return e.find(part) != std::string::npos;
                                   });
                                 }))
          << parts[0] << "\n"
          << run.LogText();
  }
}

// A class's __finalize that fails, for a game state and an entity of the script's own classes
// collected in play: the failure is reported as a Lua error, the script that collected goes on, and
// each object's C++ side still goes (the state saves itself as it goes; nothing leaks).
TEST(GameStartupRun, AFailingFinalizeInPlayIsReportedAndItsObjectStillGoes) {
  OwnStartupScript content;
  GameRun run;
  StartThen(content,
            "class 'BadState' (CGameState)\n"
            "function BadState:__init(path) CGameState.__init(self, path) end\n"
            "function BadState:__finalize() error('the state finalize fails') end\n"
            "class 'BadEntity' (AnimEntity)\n"
            "function BadEntity:__init() AnimEntity.__init(self) end\n"
            "function BadEntity:__finalize() error('the entity finalize fails') end\n"
            "do local s = BadState('" +
                run.DataFolder() +
                "bad_state.xml') s:SetState('k', 'v1') end\n"
                "do local e = BadEntity() end\n"
                "collectgarbage('collect')\n"
                "Log('collected')\n"
                "APP:Exit()");
  EXPECT_EQ(0, run.Run(content.Options(100))) << run.ErrorOutput();
  EXPECT_FALSE(SanitizerReported(run.ErrorOutput())) << run.ErrorOutput();
  EXPECT_EQ(1, Count(run.LastRunEntries(), "Info: Lua: collected", "")) << run.LogText();
  const std::vector<std::string> errors = testsupport::HtmlLogTexts(run.DataFolder() + "Log.html", "Error");
  // In Lua's order: the newest object's finalizer runs first.
  ASSERT_EQ(2u, errors.size()) << run.LogText();
  EXPECT_NE(std::string::npos, errors[0].find("the entity finalize fails")) << errors[0];
  EXPECT_NE(std::string::npos, errors[1].find("the state finalize fails")) << errors[1];
  EXPECT_NE(std::string::npos, run.ReadData("bad_state.xml").find("v1")) << run.ReadData("bad_state.xml");
}

// A finalizer at the end takes the metatable off bound objects it makes and then collects: Lua
// would free such an object at once, with no finalizer, but the close keeps what it must destroy
// until it has, so nothing is read after it was freed and nothing leaks.
TEST(GameStartupRun, ObjectsAFinalizerStripsAsLuaClosesAreDestroyedOnceAndFreedAfter) {
  OwnStartupScript content;
  StartThen(content,
            "KEEP = newproxy(true)\n"
            "getmetatable(KEEP).__gc = function()\n"
            "  for i = 1, 50 do local v = Vector(i, i) debug.setmetatable(v, nil) end\n"
            "  for i = 1, 20 do local e = AnimEntity() debug.setmetatable(e, nil) end\n"
            "  collectgarbage('collect')\n"
            "  Log('stripped')\n"
            "end\n"
            "APP:Exit()");
  GameRun run;
  EXPECT_EQ(0, run.Run(content.Options(100))) << run.ErrorOutput();
  EXPECT_FALSE(SanitizerReported(run.ErrorOutput())) << run.ErrorOutput();
  const std::vector<std::string> entries = run.LastRunEntries();
  EXPECT_EQ(1, Count(entries, "Info: Lua: stripped", "")) << run.LogText();
  EXPECT_EQ(0, Count(entries, "Error: ", "")) << run.LogText();
}

// A shape of finalizers: a run of its own, with Ann the current player at "p1", that ends by the
// script's APP:Exit().
struct ManyCase {
  const char* what;
  std::string script;
  // Working finalizers log "<line><n>", for n from 1 to `lines`.
  std::string line;
  int lines;
  // The failing ones reported: how many, and a part of each one's error. A failure raised into a
  // script's pcall is the script's to handle.
  int errors;
  std::string error;
  std::string progress;
};

// Script classes whose finalizers fail, work or hand the program a Lua value, in their hundreds, in
// one collection in play or as Lua closes; and finalizers left waiting as the game ends, the oldest
// of which collects. Each runs once, each failure is reported once, Lua's calls never nest until
// they overflow, and the close runs in no script's finalizer: every finalizer reaches live
// bindings, and what they save is kept.
TEST(GameStartupRun, FinalizersInAnyNumberEachRunOnceAndNoneRunsTheClose) {
  const std::string item =
      "class 'Item' (AnimEntity)\n"
      "function Item:__init(n) AnimEntity.__init(self) self.n = n end\n"
      "function Item:__finalize() Log('bye ' .. self:GetName()) end\n";
  const std::string atP2 = "GM:GetCurrPlayer().gameState:SetState('progress', 'p2')\n";
  const std::vector<ManyCase> cases = {
      {"entities a screen adopted, finalized as Lua closes, beside one that saves the progress",
       "class 'Progress'\n"
       "function Progress:__init() end\n"
       "function Progress:__finalize()\n"
       "  GM:GetCurrPlayer().gameState:SetState('progress', 'saved by finalize') Log('progress 1')\n"
       "end\n"
       "PROGRESS = Progress()\n" +
           item +
           "local s = CreateScreen() s:SetName('items') s:Show()\n"
           "ITEMS = {}\n"
           "for i = 1, 1000 do local it = Item(i) it:SetName('item' .. i) s:AttachElement(it) ITEMS[i] = it end\n"
           "GTimerDoString('APP:Exit()', 0.3)\n",
       "progress ", 1, 1000, "object was deleted", "saved by finalize"},
      {"a destroyed screen's entities collected in play, each holding an object whose finalizer works",
       "class 'Plain'\n"
       "function Plain:__init(n) self.n = n end\n"
       "function Plain:__finalize() Log('plain ' .. self.n) end\n" +
           item +
           "SCREEN = CreateScreen() SCREEN:Show()\n"
           "ITEMS = {}\n"
           "for i = 1, 200 do local it = Item(i) it.plain = Plain(i) SCREEN:AttachElement(it) ITEMS[i] = it end\n"
           "GTimerDoString('SCREEN:Destroy() SCREEN = nil', 0.1)\n"
           "GTimerDoString('ITEMS = nil collectgarbage(\"collect\") Log(\"collected\") " +
           "GM:GetCurrPlayer().gameState:SetState(\"progress\", \"p2\") APP:Exit()', 0.3)\n",
       "plain ", 200, 200, "object was deleted", "p2"},
      {"working finalizers that each hand a control a Lua value, collected in play",
       "class 'Handy'\n"
       "function Handy:__init(n) self.n = n end\n"
       "function Handy:__finalize() BUTTON:SetAction('OnClick', {n = self.n}) Log('handed ' .. self.n) end\n"
       "SCREEN = CreateScreen() SCREEN:Show()\n"
       "BUTTON = CreateButton('ButtonUp', 'ButtonOver', 'ButtonDown', 'press', SCREEN)\n"
       "for i = 1, 1000 do local h = Handy(i) end\n"
       "collectgarbage('collect')\n" +
           atP2 + "APP:Exit()\n",
       "handed ", 1000, 0, "", "p2"},
      {"finalizers a failing one left waiting, one of which collects, as the game ends",
       atP2 +
           "class 'Late'\n"
           "function Late:__init(n) self.n = n end\n"
           "function Late:__finalize() collectgarbage('collect') Log('late ' .. self.n) local v = Vector(1, 2) end\n"
           "local keep = {}\n"
           "for i = 1, 5 do keep[i] = Late(i) end\n"
           "local bad = newproxy(true) getmetatable(bad).__gc = function() error('a finalizer fails', 0) end\n"
           "keep = nil bad = nil\n"
           "pcall(collectgarbage, 'collect')\n"
           "APP:Exit()\n",
       "late ", 5, 0, "", "p2"},
      {"finalizers the collector left waiting part-way, the oldest of which collects, as the game ends",
       atP2 +
           "class 'Late'\n"
           "function Late:__init(n) self.n = n end\n"
           "function Late:__finalize()\n"
           "  RAN = true\n"
           "  if self.n == 1 then collectgarbage('collect') end\n"
           "  Log('late ' .. self.n) local v = Vector(1, 2)\n"
           "end\n"
           "local keep = {}\n"
           "for i = 1, 200 do keep[i] = Late(i) end\n"
           "keep = nil\n"
           "repeat collectgarbage('step', 0) until RAN\n"
           "APP:Exit()\n",
       "late ", 200, 0, "", "p2"},
  };
  for (const ManyCase& c : cases) {
    SCOPED_TRACE(c.what);
    OwnStartupScript content;
    StartThen(content, testsupport::kAnnAtP1 + c.script);
    GameRun run;
    EXPECT_EQ(0, run.Run(content.Options(200))) << run.ErrorOutput();
    EXPECT_FALSE(SanitizerReported(run.ErrorOutput())) << run.ErrorOutput();
    const std::string log = run.LogText();
    EXPECT_EQ(std::string::npos, log.find("C stack overflow"));
    const std::vector<std::string> entries = run.LastRunEntries();
    int missing = 0;
    for (int n = 1; n <= c.lines; ++n)
      if (std::count(entries.begin(), entries.end(), "Info: Lua: " + c.line + std::to_string(n)) != 1) ++missing;
    EXPECT_EQ(0, missing) << "of " << c.lines << " finalizers' lines\n" << log.substr(0, 20000);
    const std::vector<std::string> errors = testsupport::HtmlLogTexts(run.DataFolder() + "Log.html", "Error");
    EXPECT_EQ(size_t(c.errors), errors.size()) << log.substr(0, 20000);
    EXPECT_EQ(c.errors, Count(errors, "", c.error)) << log.substr(0, 20000);
    EXPECT_EQ(c.progress, testsupport::ProgressAtTheNextStart(run, content));
  }
}

}  // namespace
