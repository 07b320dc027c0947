// The real program from start-up to the menu, run headless: the start-up steps in their order, a
// new player typed in and saved, the menu's Quit, a second start from elsewhere that goes
// straight to the menu, a second copy on the same data folder, content named relative to the
// starting folder, no folder that takes files, a start that cannot open a window, start-up scripts
// that fail, and scripts that end the game or run in its teardown.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "EngineLogs.h"
#include "FileBytes.h"
#include "FolderSeal.h"
#include "GameInput.h"
#include "GameRun.h"
#include "ProcessTable.h"
#include "StartupScript.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GameRun;
using testsupport::GameRunOptions;
using testsupport::Count;
using testsupport::EntryStartingWith;
using testsupport::kAnnAtP1;
using testsupport::OwnStartupScript;
using testsupport::ProgressAtTheNextStart;
using testsupport::SanitizerReported;
using testsupport::StartThen;
using testsupport::StartupScriptWith;

// Past the logo, the intro and the loading screen the name screen follows.
const std::string kToTheNameScreen = testsupport::PastTheLoadingScreen();
const std::string kNewPlayerAndQuit = kToTheNameScreen + testsupport::NameAnn() + testsupport::Click(520, 512, 600);

// Each expected entry appears, in this order, among the entries.
void ExpectInOrder(const std::vector<std::string>& entries, const std::vector<std::string>& expected) {
  auto at = entries.begin();
  for (const std::string& entry : expected) {
    at = std::find(at, entries.end(), entry);
    ASSERT_NE(entries.end(), at) << "missing or out of order: " << entry;
  }
}

bool Golden(uint32_t rgb) { return (rgb >> 16 & 0xFF) > 80 && (rgb >> 16 & 0xFF) > (rgb & 0xFF) + 40; }
// The wooden face of a button: red over green over blue, darker than the lettering.
bool Wooden(uint32_t rgb) {
  const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  return r > g && g > b && r > 30 && r < 160;
}

TEST(GameStartupRun, NewPlayerThenQuitThenNoNameScreenFromElsewhere) {
  GameRun run;
  GameRunOptions first;
  first.input = kNewPlayerAndQuit;
  first.screenshots = "90,515";
  first.maxFrames = 900;
  ASSERT_EQ(0, run.Run(first)) << run.ErrorOutput();

  const std::vector<std::string> entries = run.LastRunEntries();
  ExpectInOrder(entries, {"Info: VELA is created.", "Info: Init resource group is loaded.",
                          "Info: EntityManager is created.", "Info: Lua: GameInit SCR_W=1024 GM=true APP=nil profiles=0",
                          "Info: Lua: InitFonts", "Info: Lua: PreloadSounds", "Info: Lua: StartApplication",
                          "Info: Lua: ScreenDidFinish logo", "Info: Lua: ScreenDidFinish load",
                          "Info: Lua: NewPlayer Ann",
                          "Info: Lua: ScreenDidFinish newplayer", "Info: Lua: Menu Quit"});
  EXPECT_EQ(0, Count(entries, "Error: ", "")) << run.LogText();
  EXPECT_EQ(std::string::npos, run.ReadData("Log.html").find("Lua error:"));

  const std::string users = run.ReadData("data/users.xml");
  EXPECT_NE(std::string::npos, users.find("CurrentPlayer=\"Ann\"")) << users;
  EXPECT_NE(std::string::npos, users.find("<Checksum")) << users;
  const std::string state = run.ReadData("data/Ann_state.xml");
  const size_t data = state.find("<Data"), tags = state.find("<Tags"), preferences = state.find("<Preferences"),
               checksum = state.find("<Checksum");
  ASSERT_NE(std::string::npos, checksum) << state;
  EXPECT_TRUE(data < tags && tags < preferences && preferences < checksum) << state;
  EXPECT_NE(std::string::npos, run.ReadData("app.ini").find("Windowed=")) << "the window mode is stored on exit";
  EXPECT_FALSE(run.ReadData("app.log").empty());

  EXPECT_TRUE(Golden(run.Pixel(90, 512, 180))) << std::hex << run.Pixel(90, 512, 180) << ": the logo's ring";
  EXPECT_TRUE(Wooden(run.Pixel(515, 420, 440))) << std::hex << run.Pixel(515, 420, 440) << ": the Play button";

  // Again from an unrelated folder, with the content found by the program itself: Ann is known,
  // so no name is asked for.
  GameRunOptions second;
  second.contentRoot = "";
  second.workingFolder = run.Scratch().Path();
  second.input = kToTheNameScreen;
  second.maxFrames = 470;
  ASSERT_EQ(2, run.Run(second)) << run.ErrorOutput();
  const std::vector<std::string> again = run.LastRunEntries();
  ExpectInOrder(again, {"Info: Lua: GameInit SCR_W=1024 GM=true APP=nil profiles=0",
                        "Info: Lua: ScreenDidFinish logo", "Info: Lua: ScreenDidFinish load"});
  EXPECT_EQ(0, Count(again, "Info: Lua: ScreenDidFinish newplayer", "")) << "a player exists: no name screen";
  EXPECT_EQ(0, Count(again, "Error: ", ""));
}

// Every file below the folder, by its path relative to it, with its bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = testsupport::ReadBytes(entry.path());
  return files;
}

// Two copies on one data folder would each save the profile list they read at start, dropping the
// other's new profiles: the second says so, does not start and leaves the folder's files alone,
// the first copy's log among them.
TEST(GameStartupRun, ASecondCopyOnTheSameDataFolderDoesNotStart) {
  GameRun run;
  fs::create_directories(run.DataFolder() + "data");
  testsupport::WriteBytes(run.DataFolder() + "data/users.xml", "the first copy's profiles");
  testsupport::WriteBytes(run.DataFolder() + "Log.html", "the first copy's log");
  GameRunOptions options;
  options.maxFrames = 10;
  {
    // The first copy holds the folder's lock as the program does.
    const int lock = open(run.DataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_LE(0, lock);
    ASSERT_EQ(0, flock(lock, LOCK_EX | LOCK_NB));
    const std::map<std::string, std::string> before = FolderFiles(run.DataFolder());
    EXPECT_EQ(1, run.Run(options));
    EXPECT_EQ(before, FolderFiles(run.DataFolder()));
    close(lock);
  }
  EXPECT_NE(std::string::npos, run.ErrorOutput().find("Another copy of the game is running on the data folder"))
      << run.ErrorOutput();

  EXPECT_EQ(2, run.Run(options)) << "with the first copy gone the game starts\n" << run.ErrorOutput();
  EXPECT_EQ(std::string::npos, run.ErrorOutput().find("Another copy"));
}

// A content folder given relative to where the program starts is found from there, textures and
// all, though the program then works from inside it.
TEST(GameStartupRun, AContentFolderNamedRelativeToTheStartingFolder) {
  GameRun run;
  const testsupport::TempFolder start;
  fs::create_directory_symlink(GameRunOptions::ContentRoot(), start / "content");
  GameRunOptions options;
  options.contentRoot = "content";
  options.workingFolder = start.Path();
  options.screenshots = "90";
  options.maxFrames = 90;
  ASSERT_EQ(2, run.Run(options)) << run.ErrorOutput();
  EXPECT_EQ(std::vector<std::string>{}, testsupport::HtmlLogTexts(run.DataFolder() + "Log.html", "Error"));
  ExpectInOrder(run.LastRunEntries(), {"Info: Init resource group is loaded.", "Info: Lua: StartApplication"});
  EXPECT_TRUE(Golden(run.Pixel(90, 512, 180))) << std::hex << run.Pixel(90, 512, 180) << ": the logo's ring";
}

// No folder the game may use takes new files: the player is told once, before playing, that
// nothing will be saved and where the game looked, and the game goes on.
TEST(GameStartupRun, WhereNoFolderTakesFilesThePlayerIsToldOnceAndPlays) {
  const testsupport::TempFolder places;
  for (const char* name : {"user", "common", "state", "content/data"}) fs::create_directories(places / name);
  // The content's own copy, so the game's attempts at writing into it meet folders of the test.
  const fs::path source = GameRunOptions::ContentRoot();
  for (const fs::directory_entry& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "data") fs::create_symlink(entry.path(), places / "content" / entry.path().filename());
  for (const fs::directory_entry& entry : fs::directory_iterator(source / "data"))
    fs::create_symlink(entry.path(), places / "content/data" / entry.path().filename());
  std::list<testsupport::FolderSeal> seals;
  for (const char* name : {"user", "common", "state", "content", "content/data"}) {
    seals.emplace_back(places / name);
    if (!seals.back().Holds()) GTEST_SKIP() << "this machine cannot seal a folder against new files";
  }

  GameRun run;
  GameRunOptions options;
  options.contentRoot = places / "content";
  options.maxFrames = 60;
  options.environment = {{"XDG_DATA_HOME", places / "user"},
                         {"XDG_DATA_DIRS", places / "common"},
                         {"XDG_STATE_HOME", places / "state"}};
  ASSERT_EQ(2, run.Run(options)) << run.ErrorOutput();
  const std::string& errors = run.ErrorOutput();
  const size_t told = errors.find("Your progress cannot be saved");
  ASSERT_NE(std::string::npos, told) << errors;
  EXPECT_EQ(std::string::npos, errors.find("Your progress cannot be saved", told + 1)) << errors;
  const std::string release = "/Wendmark/LanternRow_BirchwoodManor/Release/";
  for (const std::string& folder : {places / "user" + release, places / "common" + release,
                                    places / "state" + release, places / "content/"})
    EXPECT_NE(std::string::npos, errors.find(folder)) << folder << " is not named in:\n" << errors;
}

TEST(GameStartupRun, NoWindowNoScripts) {
  GameRun run;
  GameRunOptions options;
  options.maxFrames = 10;
  options.environment["SDL_VIDEODRIVER"] = "nosuchdriver";
  EXPECT_NE(0, run.Run(options));
  const std::vector<std::string> entries = run.LastRunEntries();
  EXPECT_EQ(0, Count(entries, "Info: Lua: InitFonts", ""));
  EXPECT_EQ(1, Count(entries, "Error: ", "Error VELA creating.")) << run.LogText();
}

TEST(GameStartupRun, FailingStartupScriptsAreReportedOnceEachAndTheGameGoesOn) {
  OwnStartupScript content;
  std::ofstream(content.Root() + "data/Scripts/GameInit.lua") << StartupScriptWith(
      "function InitFonts() error('no fonts today') end\n"
      "function AreCheatsEnabled() error('no cheats today') end\n"
      "local start = StartApplication\n"
      "function StartApplication() start(); Log('cheats ' .. tostring(GM:AreCheatsEnabled())); APP:Exit() end\n");
  GameRun run;
  const GameRunOptions options = content.Options(100);
  ASSERT_EQ(0, run.Run(options)) << run.ErrorOutput();
  // Lua errors carry a traceback: the entries with tabs are read apart.
  const std::vector<std::string> errors = testsupport::HtmlLogTexts(run.DataFolder() + "Log.html", "Error");
  const auto count = [&](const std::string& part) {
    return std::count_if(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
  };
  EXPECT_EQ(1, count("no fonts today")) << run.LogText();
  EXPECT_EQ(1, count("no cheats today")) << run.LogText();
  EXPECT_EQ(2u, errors.size()) << run.LogText();
  ExpectInOrder(run.LastRunEntries(), {"Info: Lua: PreloadSounds", "Info: Lua: StartApplication", "Info: Lua: cheats false"});
}

// A guard on the globals that lets through only what the scripts declared: the program's entries
// into Lua (start-up, bindings, a misspelt timer, the end) each report their failure once and
// the game goes on to its normal end.
TEST(GameStartupRun, AGuardOnTheGlobalsCostsOneReportPerSlip) {
  OwnStartupScript content;
  std::ofstream(content.Root() + "data/Scripts/GameInit.lua") << StartupScriptWith(
      "function EndTheRun() APP:Exit() end\n"
      "local start = StartApplication\n"
      "function StartApplication() start(); Timer('OnLogoShwon', 0.1, nil); GTimerDoString('EndTheRun()', 0.3) end\n"
      "local declared = {APP = true, MouseHolder = true}\n"
      "setmetatable(_G, {\n"
      "  __index = function(_, name)\n"
      "    if not declared[name] then error('undeclared global ' .. tostring(name), 2) end\n"
      "  end,\n"
      "  __newindex = function(t, name, value)\n"
      "    if not declared[name] then error('assignment to undeclared global ' .. tostring(name), 2) end\n"
      "    rawset(t, name, value)\n"
      "  end})\n");
  GameRun run;
  const GameRunOptions options = content.Options(600);
  ASSERT_EQ(0, run.Run(options)) << run.ErrorOutput();
  const std::vector<std::string> errors = testsupport::HtmlLogTexts(run.DataFolder() + "Log.html", "Error");
  EXPECT_EQ(1, std::count_if(errors.begin(), errors.end(), [](const std::string& e) {
              return e.find("undeclared global OnLogoShwon") != std::string::npos;
            })) << run.LogText();
  ExpectInOrder(run.LastRunEntries(), {"Info: Lua: StartApplication"});
}

// os.exit from a timer in the middle of a frame, with the sound running: the program ends as at
// its own end, every time, with the script's status and nothing after the call.
TEST(GameStartupRun, ScriptExitEndsTheProgramItsOwnWay) {
  OwnStartupScript content;
  std::ofstream(content.Root() + "data/Scripts/GameInit.lua") << StartupScriptWith(
      "function Leave() os.exit(7) Log('after exit') end\n"
      "local start = StartApplication\n"
      "function StartApplication() start(); Timer('Leave', 0.1, nil) end\n");
  const GameRunOptions options = content.Options(600);
  // The crash this guards against came in about one run of eight.
  for (int i = 0; i < 25; ++i) {
    GameRun run;
    ASSERT_EQ(7, run.Run(options)) << "run " << i << "\n" << run.ErrorOutput();
    const std::vector<std::string> entries = run.LastRunEntries();
    EXPECT_EQ(0, Count(entries, "Info: Lua: after exit", "")) << run.LogText();
    EXPECT_EQ(0, Count(entries, "Error: ", "")) << run.LogText();
  }
}

// A level of the test's own, opened at start-up after `first`, then `end` (the game ended at once
// by default): the level goes in the program's end, and its OnDestroy runs `onDestroy`.
void OpenALevelAndEnd(const OwnStartupScript& content, const std::string& onDestroy, const std::string& first = "",
                      const std::string& end = "APP:Exit()") {
  std::ofstream(content.Root() + "data/Scripts/Ending.lua") << "local Level = {}\n"
                                                               "Level.__index = Level\n"
                                                               "function Ending(name) return setmetatable({}, Level) end\n"
                                                               "function Level:OnUpdate(dt) end\n"
                                                               "function Level:OnMouseMove(from, to) end\n"
                                                               "function Level:OnUpdateCursorOverObject(object) end\n"
                                                               "function Level:OnLoaded() Log('OnLoaded') end\n"
                                                               "function Level:OnDestroy()\n"
                                                               "  Log('OnDestroy')\n"
                                                            << onDestroy << "\nend\n";
  std::ofstream(content.Root() + "data/Scripts/GameInit.lua") << StartupScriptWith(
      "local start = StartApplication\n"
      "function StartApplication() start(); " + first + "\nload_level('Ending', 'data/Scripts/Ending.lua'); " + end +
      " end\n");
}

// What a level's OnDestroy reaches when the game ends: the screens go first in the program's end,
// so every global works there as during play, and the end goes on to its last step.
TEST(GameStartupRun, TheGlobalsALevelReachesInItsOnDestroyAtTheEndAllWork) {
  OwnStartupScript content;
  OpenALevelAndEnd(content,
                   "  local function Probe(what, call)\n"
                   "    local ok, result = pcall(call)\n"
                   "    Log('probe ' .. what .. (ok and ' works ' or ' fails ') .. tostring(result))\n"
                   "  end\n"
                   "  Probe('APP', function() return APP:IsFullScreen() end)\n"
                   "  Probe('GetGameApp', function() return GetGameApp() == APP end)\n"
                   "  Probe('MouseHolder', function() return MouseHolder:GetX() ~= nil end)\n"
                   "  Probe('GM', function() return GM:GetProfilesCount() end)\n"
                   "  APP:SetCustomCursor('CursorActive')\n"
                   "  Log('cursor set')");
  GameRun run;
  const GameRunOptions options = content.Options(100);
  ASSERT_EQ(0, run.Run(options)) << run.ErrorOutput();
  const std::vector<std::string> entries = run.LastRunEntries();
  ExpectInOrder(entries, {"Info: Lua: OnLoaded", "Info: Lua: OnDestroy", "Info: Lua: probe GetGameApp works true",
                          "Info: Lua: probe GM works 0", "Info: Lua: cursor set", "Info: ResourceManager is destroyed.",
                          "Info: VELA is destroyed."});
  EXPECT_EQ(1, Count(entries, "Info: Lua: probe APP works ", "")) << run.LogText();
  // The mouse holder is an entity too: it may have gone with the scene before the level.
  const std::string mouseHolder = EntryStartingWith(entries, "Info: Lua: probe MouseHolder");
  EXPECT_TRUE(mouseHolder.find(" works true") != std::string::npos ||
              mouseHolder.find("object was deleted") != std::string::npos)
      << mouseHolder;
  EXPECT_EQ(0, Count(entries, "Error: ", "")) << run.LogText();
}

// os.exit in a level's OnDestroy while the game ends: the rest of OnDestroy does not run, the
// teardown goes on to its end, and the program ends with the script's status.
TEST(GameStartupRun, ScriptExitInTheTeardownLetsTheTeardownFinish) {
  OwnStartupScript content;
  OpenALevelAndEnd(content, "  os.exit(5)\n  Log('after exit')");
  GameRun run;
  const GameRunOptions options = content.Options(100);
  ASSERT_EQ(5, run.Run(options)) << run.ErrorOutput();
  const std::vector<std::string> entries = run.LastRunEntries();
  ExpectInOrder(entries, {"Info: Lua: OnDestroy", "Info: ResourceManager is destroyed.", "Info: VELA is destroyed."});
  EXPECT_EQ(0, Count(entries, "Info: Lua: after exit", "")) << run.LogText();
  EXPECT_EQ(0, Count(entries, "Error: ", "")) << run.LogText();
}

// os.exit from a script the program called back into (the game manager asks the script whether
// cheats are on): the script that asked stops there too, no pcall catches the stop, and the first
// status is the program's.
TEST(GameStartupRun, ScriptExitStopsTheScriptThatCalledIntoTheProgram) {
  OwnStartupScript content;
  std::ofstream(content.Root() + "data/Scripts/GameInit.lua") << StartupScriptWith(
      "function AreCheatsEnabled() os.exit(4) end\n"
      "local start = StartApplication\n"
      "function StartApplication()\n"
      "  start()\n"
      "  GM:AreCheatsEnabled()\n"
      "  Log('after the question')\n"
      "  pcall(os.exit, 6)\n"
      "  Log('after pcall')\n"
      "end\n");
  GameRun run;
  const GameRunOptions options = content.Options(100);
  ASSERT_EQ(4, run.Run(options)) << run.ErrorOutput();
  const std::vector<std::string> entries = run.LastRunEntries();
  ExpectInOrder(entries, {"Info: Lua: StartApplication", "Info: VELA is destroyed."});
  EXPECT_EQ(0, Count(entries, "Info: Lua: after", "")) << run.LogText();
  EXPECT_EQ(0, Count(entries, "Error: ", "")) << run.LogText();
}

// A finalizer case: a run of its own, with Ann the current player at "p1", that ends by APP:Exit().
struct FinalizerCase {
  const char* what;
  // Run at start-up; KEEP is finalized as Lua closes. OWN and OWN2 name files in the data folder.
  std::string script;
  std::vector<std::string> logged;
  std::string notLogged;
  // A file of the data folder and text it holds afterwards.
  std::vector<std::pair<std::string, std::string>> files;
  // The current player's progress at the next start; empty: not looked at.
  std::string progress;
  // How many entries of the log are errors.
  int errors = 0;
};

const std::string kProxy = "KEEP = newproxy(true)\ngetmetatable(KEEP).__gc = function()\n";

// Each case ends with status 0 and leaves no sanitizer report, leaks included.
void RunFinalizerCases(const std::vector<FinalizerCase>& cases) {
  for (const FinalizerCase& c : cases) {
    SCOPED_TRACE(c.what);
    OwnStartupScript content;
    GameRun run;
    StartThen(content, kAnnAtP1 + "  OWN = '" + run.DataFolder() + "own.xml'\n  OWN2 = '" + run.DataFolder() +
                           "own2.xml'\n" + c.script + "\nAPP:Exit()");
    EXPECT_EQ(0, run.Run(content.Options(100))) << run.ErrorOutput() << run.LogText();
    EXPECT_FALSE(SanitizerReported(run.ErrorOutput())) << run.ErrorOutput();
    const std::vector<std::string> entries = run.LastRunEntries();
    for (const std::string& line : c.logged) EXPECT_EQ(1, Count(entries, line, "")) << line << "\n" << run.LogText();
    if (!c.notLogged.empty()) {
      EXPECT_EQ(0, Count(entries, c.notLogged, "")) << run.LogText();
    }
    // Read apart: a finalizer's error carries the traceback of where it was raised, tabs and all.
    EXPECT_EQ(size_t(c.errors), testsupport::HtmlLogTexts(run.DataFolder() + "Log.html", "Error").size()) << run.LogText();
    for (const auto& [file, text] : c.files)
      EXPECT_NE(std::string::npos, run.ReadData(file).find(text)) << file << ": " << run.ReadData(file);
    if (!c.progress.empty()) {
      EXPECT_EQ(c.progress, ProgressAtTheNextStart(run, content));
    }
  }
}

// Finalizers run as Lua closes in the program's end: the log, the game manager, the player
// records, the engine and game states all work there, what would outlive Lua (a new level or
// screen) is refused with a Lua error, and a timer set there never runs.
TEST(GameStartupRun, FinalizersRunAsLuaClosesInTheEndWithEverythingTheyReachAlive) {
  const std::string& proxy = kProxy;
  RunFinalizerCases({
      {"Log in __gc", proxy + "Log('gc says goodbye') end", {"Info: Lua: gc says goodbye"}, "", {}, ""},
      {"Log in a class's __finalize",
       "class 'Keeper'\nfunction Keeper:__init() end\nfunction Keeper:__finalize() Log('keeper finalized') end\n"
       "KEEPER = Keeper()",
       {"Info: Lua: keeper finalized"}, "", {}, ""},
      {"a game state made, read and saved, and one made and left",
       proxy + "local s = CGameState(OWN) s:SetState('made', 'm1') Log('read ' .. s:GetState('made'):Get(0))\n"
               "Log('saved ' .. tostring(s:Save(OWN)))\nCGameState(OWN2):SetState('left', 'l1') end",
       {"Info: Lua: read m1", "Info: Lua: saved true"}, "", {{"own.xml", "m1"}, {"own2.xml", "l1"}}, ""},
      {"a script's own game state changed",
       "HELD = CGameState(OWN)\n" + proxy + "HELD:SetState('changed', 'c1') end", {}, "", {{"own.xml", "c1"}}, ""},
      {"the player's progress changed",
       "local p = GM:GetCurrPlayer()\n" + proxy + "p.gameState:SetState('progress', 'fin') end", {}, "", {}, "fin"},
      {"load_level",
       proxy + "local ok, e = pcall(load_level, 'Ending', 'data/Scripts/Ending.lua')\n"
               "Log('load_level ' .. tostring(ok) .. ' ' .. tostring(e)) end",
       {"Info: Lua: load_level false std::runtime_error: 'load_level is refused: the scripts are closing'"}, "", {}, ""},
      {"CreatePlayersScreen",
       proxy + "local ok, e = pcall(CreatePlayersScreen)\nLog('screen ' .. tostring(ok) .. ' ' .. tostring(e)) end",
       {"Info: Lua: screen false std::runtime_error: 'CreatePlayersScreen is refused: the scripts are closing'"}, "", {}, ""},
      {"CreateScreen and CreateScriptedScreen",
       proxy + "local ok, e = pcall(CreateScreen)\nLog('screen ' .. tostring(ok) .. ' ' .. tostring(e))\n"
               "ok, e = pcall(CreateScriptedScreen, 'data/Scripts/Ending.lua', 'Ending')\n"
               "Log('scripted ' .. tostring(ok) .. ' ' .. tostring(e)) end",
       {"Info: Lua: screen false std::runtime_error: 'A new screen is refused: the scripts are closing'",
        "Info: Lua: scripted false std::runtime_error: 'A new screen is refused: the scripts are closing'"},
       "", {}, ""},
      {"a timer",
       proxy + "GTimerDoString(\"Log('late timer ran')\", 0) Log('timer set')\n"
               "NotificationCenter:AddObserver('Noted', 'late', nil) Log('observer added') end",
       {"Info: Lua: timer set", "Info: Lua: observer added"}, "Info: Lua: late timer ran", {}, ""},
      {"GM", proxy + "Log('profiles ' .. GM:GetProfilesCount()) end", {"Info: Lua: profiles 1"}, "", {}, ""},
      {"a player record", "local p = GM:GetPlayer('Ann')\n" + proxy + "Log('record ' .. p.name) end",
       {"Info: Lua: record Ann"}, "", {}, ""},
      {"APP", proxy + "APP:SetCustomCursor('CursorActive') Log('app ' .. type(APP:IsFullScreen())) end",
       {"Info: Lua: app boolean"}, "", {}, ""},
  });
}

// What finalizers make, collect or allocate as Lua closes, and handles they read that were taken
// after their own object: every bound call and constructor in a finalizer works on live bindings
// (or is refused with a Lua error), the close ends, and the progress Ann had at the exit is kept.
TEST(GameStartupRun, FinalizersThatMakeCollectOrAllocateAtTheEndReachOnlyLiveBindings) {
  const std::string atP2 = "GM:GetCurrPlayer().gameState:SetState('progress', 'p2')\n";
  RunFinalizerCases({
      {"bound and script classes made by the finalizer of an object made at the end",
       atP2 + "class 'Late'\nfunction Late:__init() end\nfunction Late:__finalize()\n"
              "  local v = Vector(1, 2) local a = AnimEntity() local s = CGameState(OWN) local l = Late()\n"
              "  Log('late finalized ' .. v.x) end\n" +
           kProxy + "local l = Late() Log('made late') end",
       {"Info: Lua: made late"}, "", {}, "p2"},
      {"a class whose finalizer makes another of it every time",
       atP2 + "class 'Chain'\nfunction Chain:__init() end\nfunction Chain:__finalize() local n = Chain() end\n"
              "KEEP = Chain()",
       {}, "", {}, "p2"},
      {"a collection in a finalizer, then bound calls",
       atP2 + kProxy + "collectgarbage('collect') Log('after collect') Log('vector ' .. Vector(1, 2).x) end",
       {"Info: Lua: after collect", "Info: Lua: vector 1"}, "", {}, "p2"},
      {"an allocation that steps the collector in a finalizer, then bound calls",
       atP2 + kProxy + "local t = {} for i = 1, 200 do t[i] = string.rep('x', 65536) .. i end\n"
                       "Log('after alloc') Log('vector ' .. Vector(1, 2).x) end",
       {"Info: Lua: after alloc", "Info: Lua: vector 1"}, "", {}, "p2"},
      {"handles taken after the finalizer's object",
       kProxy + "Log('profiles ' .. GM:GetProfilesCount()) ANN.gameState:SetState('progress', 'fin') end\n"
                "ANN = GM:GetCurrPlayer()",
       {"Info: Lua: profiles 1"}, "", {}, "fin"},
      {"what a finalizer makes and keeps",
       atP2 + kProxy + "KEPT = AnimEntity() KEPT2 = CGameState(OWN2) KEPT3 = Vector(1, 2) Log('kept') end",
       {"Info: Lua: kept"}, "", {}, "p2"},
      {"a class defined in a finalizer",
       kProxy + "local ok, e = pcall(class, 'Latest') Log('class ' .. tostring(ok) .. ' ' .. tostring(e)) end",
       {"Info: Lua: class false class is refused: the scripts are closing"}, "", {}, ""},
      {"a failing finalizer, and another after it",
       "SECOND = newproxy(true)\ngetmetatable(SECOND).__gc = function() Log('second ran') end\n" + kProxy +
           "error('boom') end",
       {"Info: Lua: second ran"}, "", {}, "", 1},
  });
}

// A finalizer that fails, raised where the collector steps next: Prime leaves the collector one
// allocation away from it. Whichever entry of the program into Lua comes next, the program's own
// pushes of a name and arguments never step it: the error is reported as a script's, play goes on,
// and a post finishes its own work (the note it kept names nothing once the post is over). Settle
// runs every finalizer still due, however many fail.
TEST(GameStartupRun, AFinalizersErrorWhereTheCollectorStepsIsReportedAndPlayGoesOn) {
  const std::string prime =
      "function Prime()\n"
      "  for i = 1, 3 do getmetatable(newproxy(true)).__gc = function() error('finalizer fails') end end\n"
      "  while pcall(collectgarbage, 'step', 0) do end\n"
      "end\n"
      "function Settle() while not pcall(collectgarbage, 'collect') do end end\n";
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"a screen timer calls a script function by name",
       "function Armed() Timer('Next', 0.1, nil) Prime() end\n"
       "function Next() Timer('PlayedOn', 0.1, nil) local t = {} end\n"
       "function PlayedOn() Log('played on') end\n"
       "Timer('Armed', 0.1, nil)",
       {"Info: Lua: played on"}},
      {"a post calls its second observer",
       "function First(note) Prime() end\n"
       "function Second(note) KEPT = note end\n"
       "NotificationCenter:AddObserver('First', 'Ping', nil)\n"
       "NotificationCenter:AddObserver('Second', 'Ping', nil)\n"
       "SLIDER = CreateSlider()\n"
       "local ok = pcall(NotificationCenter.PostNotification, NotificationCenter, 'Ping', SLIDER)\n"
       "Settle()\n"
       "Log('posted ' .. tostring(ok) .. ', the note names ' .. tostring(KEPT and KEPT:GetObject()))",
       {"Info: Lua: posted true, the note names nil"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnStartupScript content;
    StartThen(content, prime + c.script);
    GameRun run;
    GameRunOptions options = content.Options(200);
    options.input = "40 close\n";
    EXPECT_EQ(0, run.Run(options)) << run.ErrorOutput();
    EXPECT_FALSE(SanitizerReported(run.ErrorOutput())) << run.ErrorOutput();
    const std::vector<std::string> entries = run.LastRunEntries();
    for (const std::string& line : c.logged) EXPECT_EQ(1, Count(entries, line, "")) << line << "\n" << run.LogText();
    const std::vector<std::string> errors = testsupport::HtmlLogTexts(run.DataFolder() + "Log.html", "Error");
    EXPECT_LE(1, Count(errors, "", "finalizer fails")) << run.LogText();
  }
}

// A script's own game state (its own file, not a player's) that a level's OnDestroy changes is
// saved, whichever way the game ends, and nothing in the log says a save was refused.
TEST(GameStartupRun, WhatALevelsOnDestroySavesInItsOwnStateIsKeptHoweverTheGameEnds) {
  struct Case {
    const char* end;
    // The frame at which the window is closed; 0: never.
    int closeAt;
  };
  for (const Case& c : {Case{"APP:Exit()", 0}, Case{"os.exit(0)", 0}, Case{"", 3}}) {
    SCOPED_TRACE(c.closeAt ? "closing the window" : c.end);
    OwnStartupScript content;
    GameRun run;
    const std::string own = run.DataFolder() + "own.xml";
    OpenALevelAndEnd(content, "  OWN:SetState('owndestroy', 'od3')",
                     "  OWN = CGameState('" + own + "') OWN:SetState('owndestroy', 'od0')\n", c.end);
    GameRunOptions options = content.Options(100);
    if (c.closeAt) options.input = std::to_string(c.closeAt) + " close\n";
    ASSERT_EQ(0, run.Run(options)) << run.ErrorOutput();
    const std::vector<std::string> entries = run.LastRunEntries();
    ExpectInOrder(entries, {"Info: Lua: OnLoaded", "Info: Lua: OnDestroy"});
    EXPECT_NE(std::string::npos, run.ReadData("own.xml").find("od3")) << run.ReadData("own.xml");
    EXPECT_EQ(0, Count(entries, "Warning: ", "not saved")) << run.LogText();
    EXPECT_EQ(0, Count(entries, "Error: ", "")) << run.LogText();
  }
}

// A player added in a level's OnDestroy is saved with the other profiles, and the log says nothing
// of him not being saved.
TEST(GameStartupRun, APlayerAddedInALevelsOnDestroyIsSavedWithoutAWarning) {
  OwnStartupScript content;
  OpenALevelAndEnd(content,
                   "  GM:AddPlayer('Bob') GM:SetCurrPlayer('Bob')\n"
                   "  GM:GetCurrPlayer().gameState:SetState('progress', 'bob1')",
                   kAnnAtP1);
  GameRun run;
  ASSERT_EQ(0, run.Run(content.Options(100))) << run.ErrorOutput();
  const std::vector<std::string> entries = run.LastRunEntries();
  ExpectInOrder(entries, {"Info: Lua: OnDestroy"});
  EXPECT_EQ(0, Count(entries, "Warning: ", "Bob")) << run.LogText();
  EXPECT_EQ("bob1", ProgressAtTheNextStart(run, content));
}

// A script's exit at the menu (no level open) ends the program as its own end does: the profiles
// are saved, and the status is the script's.
TEST(GameStartupRun, ScriptExitAtTheMenuSavesAsTheProgramsOwnEnd) {
  struct Case {
    const char* end;
    int status;
  };
  for (const Case& c : {Case{"os.exit(0)", 0}, Case{"os.exit(3)", 3}, Case{"APP:Exit()", 0}}) {
    SCOPED_TRACE(c.end);
    OwnStartupScript content;
    StartThen(content, kAnnAtP1 + "  GM:GetCurrPlayer().gameState:SetState('progress', 'p2')\n  " + c.end);
    GameRun run;
    ASSERT_EQ(c.status, run.Run(content.Options(100))) << run.ErrorOutput();
    EXPECT_EQ("p2", ProgressAtTheNextStart(run, content));
  }
}

// An exit the init script asks for comes before the profiles are loaded: the program's end does not
// write an empty list over them.
TEST(GameStartupRun, ScriptExitBeforeTheProfilesAreLoadedKeepsThem) {
  OwnStartupScript content;
  GameRun run;
  StartThen(content, kAnnAtP1 + "  APP:Exit()");
  ASSERT_EQ(0, run.Run(content.Options(100))) << run.ErrorOutput();
  std::ofstream(content.Root() + "data/Scripts/GameInit.lua") << StartupScriptWith("os.exit(6)\n");
  ASSERT_EQ(6, run.Run(content.Options(100))) << run.ErrorOutput();
  EXPECT_NE(std::string::npos, run.ReadData("data/users.xml").find("Name=\"Ann\"")) << run.ReadData("data/users.xml");
  EXPECT_EQ("p1", ProgressAtTheNextStart(run, content));
}

// A script's own copy of the player's file, older than the progress the program saves, and one a
// level's teardown makes after the program's final save: neither rolls the player's file back
// when Lua frees it at exit.
TEST(GameStartupRun, AScriptsCopyOfAPlayersFileDoesNotRollBackTheProgress) {
  const std::string peek =
      "  PEEK = CGameState(GM:GetCurrPlayer().gameState:GetPath())\n"
      "  GM:GetCurrPlayer().gameState:SetState('progress', 'p2') GM:SavePlayers()\n";
  for (const char* end : {"APP:Exit()", "os.exit(0)"}) {
    SCOPED_TRACE(end);
    OwnStartupScript content;
    StartThen(content, kAnnAtP1 + peek + "  " + end);
    GameRun run;
    ASSERT_EQ(0, run.Run(content.Options(100))) << run.ErrorOutput();
    EXPECT_EQ("p2", ProgressAtTheNextStart(run, content));
  }

  OwnStartupScript content;
  OpenALevelAndEnd(content,
                   "  LATE = CGameState(GM:GetCurrPlayer().gameState:GetPath())\n"
                   "  LATE:SetState('progress', 'late')",
                   kAnnAtP1 + "  GM:GetCurrPlayer().gameState:SetState('progress', 'p2')\n");
  GameRun run;
  ASSERT_EQ(0, run.Run(content.Options(100))) << run.ErrorOutput();
  ExpectInOrder(run.LastRunEntries(), {"Info: Lua: OnDestroy"});
  EXPECT_EQ("p2", ProgressAtTheNextStart(run, content));
}

// A pipe in the start-up script's place is refused, not waited on: the start goes on without the
// script. The test's writer waits on the pipe; it is let go once the program has ended.
TEST(GameStartupRun, AStartupScriptThatIsAPipeDoesNotStallTheStart) {
  OwnStartupScript content;
  const std::string script = content.Root() + "data/Scripts/GameInit.lua";
  ASSERT_EQ(0, mkfifo(script.c_str(), 0644));
  std::thread writer([&] {
    const int fd = open(script.c_str(), O_WRONLY);
    if (fd >= 0) close(fd);
  });
  GameRun run;
  const GameRunOptions options = content.Options(20);
  const int status = run.Run(options);
  const int reader = open(script.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  close(reader);
  EXPECT_EQ(2, status) << run.ErrorOutput();
  const std::vector<std::string> errors = testsupport::HtmlLogTexts(run.DataFolder() + "Log.html", "Error");
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
    return e.find("GameInit.lua: not a regular file") != std::string::npos;
  })) << run.LogText();
}

// The program writes into the data folder to its very end: what scripts' finalizers do as Lua
// closes, the final save, the engine's and the log's closing lines. The folder stays locked until
// the process ends: a finalizer says where it is and waits while the test tries the lock.
TEST(GameStartupRun, TheDataFolderStaysLockedUntilTheProcessEnds) {
  OwnStartupScript content;
  GameRun run;
  const std::string reached = run.Scratch() / "finalizer-reached";
  const std::string go = run.Scratch() / "finalizer-go";
  StartThen(content, "  local reached, go = '" + reached + "', '" + go +
                         "'\n"
                         "  KEEP = newproxy(true)\n"
                         "  getmetatable(KEEP).__gc = function()\n"
                         "    io.open(reached, 'w'):close()\n"
                         "    local started = os.clock()\n"
                         "    while not io.open(go) and os.clock() - started < 120 do end\n"
                         "  end\n"
                         "  APP:Exit()");
  int status = -1;
  std::thread game([&] { status = run.Run(content.Options(100)); });
  const bool inFinalizer = testsupport::WaitUntil([&] { return fs::exists(reached); });
  bool lockedThere = false;
  if (inFinalizer) {
    const int folder = open(run.DataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    lockedThere = folder >= 0 && flock(folder, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (folder >= 0) close(folder);
  }
  testsupport::WriteBytes(go, "");
  game.join();
  ASSERT_TRUE(inFinalizer) << "the finalizer did not run: " << run.ErrorOutput();
  EXPECT_TRUE(lockedThere) << "the data folder was let go before the process ended";
  EXPECT_EQ(0, status) << run.ErrorOutput();
}

// The data folder's settings as the content ships them, but for the window mode, which no save
// writes: any number but 0 reads as windowed, and the game then goes full screen as a player's
// preference has it (a new player's default), which a save writes as 0. Whether a run saved the
// settings shows.
const std::string kSeededWindowMode = "Windowed=5";
const std::string kSavedWindowMode = "Windowed=0";

std::string SettingsWithWindowMode(const std::string& settings, const std::string& mode) {
  const size_t at = settings.find("Windowed=");
  if (at == std::string::npos) return settings;
  const size_t end = settings.find('\n', at);
  return settings.substr(0, at) + mode + (end == std::string::npos ? "" : settings.substr(end));
}

void SeedTheSettings(const GameRun& run, const std::string& from) {
  fs::create_directories(run.DataFolder());
  testsupport::WriteBytes(run.DataFolder() + "app.ini", SettingsWithWindowMode(testsupport::ReadBytes(from), kSeededWindowMode));
}

// Ann, the current player at "p1", has reached "p2" when she quits; a finalizer then never lets
// the end finish: it hangs (the game is killed), is slow (it is killed while waiting) or crashes
// the program. The save made when the exit was asked for has kept her progress and the window
// mode.
TEST(GameStartupRun, AnEndThatNeverFinishesKeepsWhatThePlayerHadWhenSheQuit) {
  struct Case {
    const char* what;
    // What the finalizer does once it has said it runs.
    std::string finalizer;
    // The test kills the game once the finalizer runs; otherwise the game dies by itself.
    bool killedByTheTest;
  };
  const Case cases[] = {
      {"a finalizer that never returns, killed", "while true do end", true},
      {"a slow finalizer, killed", "os.execute('sleep 30')", true},
      {"a finalizer that crashes the program", "os.execute('kill -SEGV $PPID')", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnStartupScript content;
    GameRun run;
    SeedTheSettings(run, content.Root() + "app.ini");
    const std::string inside = run.Scratch() / "in-the-finalizer";
    StartThen(content, kAnnAtP1 + "  GM:GetCurrPlayer().gameState:SetState('progress', 'p2')\n"
                       "  KEEP = newproxy(true)\n"
                       "  getmetatable(KEEP).__gc = function()\n"
                       "    io.open('" + inside + "', 'w'):close()\n"
                       "    " + c.finalizer + "\n"
                       "  end\n"
                       "  APP:Exit()");
    if (c.killedByTheTest) {
      ASSERT_TRUE(run.RunUntilKilled(content.Options(100), {inside, ""}))
          << "not killed in the finalizer\n" << run.ErrorOutput();
    } else {
      EXPECT_NE(0, run.Run(content.Options(100)));
      ASSERT_TRUE(fs::exists(inside)) << run.ErrorOutput();
    }
    EXPECT_NE(std::string::npos, run.ReadData("app.ini").find(kSavedWindowMode + "\n")) << run.ReadData("app.ini");
    EXPECT_EQ("p2", ProgressAtTheNextStart(run, content));
  }
}

// Each player's progress as the next start reads it, "Ann=p1 Bob=b1" say ("none" for a player not
// read), then that start ends at once.
std::string ProgressesAtTheNextStart(GameRun& run, const OwnStartupScript& content) {
  StartThen(content,
            "  local read = {}\n"
            "  for _, name in ipairs({'Ann', 'Bob'}) do\n"
            "    local p = GM:GetPlayer(name)\n"
            "    local progress = p and p.gameState:HasState('progress') and p.gameState:GetState('progress'):Get(0)\n"
            "    read[#read + 1] = name .. '=' .. (progress or 'none')\n"
            "  end\n"
            "  Log('progresses ' .. table.concat(read, ' '))\n"
            "  APP:Exit()");
  if (run.Run(content.Options(100)) != 0) return "no clean start: " + run.ErrorOutput();
  const std::string entry = EntryStartingWith(run.LastRunEntries(), "Info: Lua: progresses ");
  return entry.empty() ? "not logged" : entry.substr(std::string("Info: Lua: progresses ").size());
}

// The files of the data folder's "data" that a damaged file is moved aside as.
std::vector<std::string> FilesMovedAside(const GameRun& run) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(run.DataFolder() + "data"))
    if (entry.path().filename().string().find(".bad") != std::string::npos) names.push_back(entry.path().filename());
  return names;
}

// The game is killed inside each of the end's two saves (the one made as the exit is asked for,
// the final one after Lua closed), as it is about to put each file of the save in place: the
// settings, Ann's and Bob's files, the profiles file. The kill lands exactly there, the program
// being traced, and every file is then whole, holding what one save or the other wrote: the
// settings hold every line, the next start reads both players with no file moved aside.
TEST(GameStartupRun, AKillInsideEitherSaveOfTheEndLeavesEveryFileWhole) {
  // Ann at "p1" and Bob at "b1", saved, and the settings saved by a normal exit.
  OwnStartupScript content;
  GameRun saved;
  StartThen(content, kAnnAtP1 + "  GM:AddPlayer('Bob') GM:GetPlayer('Bob').gameState:SetState('progress', 'b1')\n"
                                "  GM:SavePlayers()\n  APP:Exit()");
  ASSERT_EQ(0, saved.Run(content.Options(100))) << saved.ErrorOutput();
  const std::string settings = saved.ReadData("app.ini");
  ASSERT_NE(std::string::npos, settings.find(kSavedWindowMode + "\n")) << settings;

  struct Case {
    // The save the kill lands in: "early" (as the exit is asked for) or "final".
    std::string save;
    // The file of the data folder the program is about to put in place.
    std::string file;
    // What the files hold afterwards: the window mode, each player's progress.
    std::string windowMode, progresses;
  };
  const Case cases[] = {
      {"early", "app.ini", kSeededWindowMode, "Ann=p1 Bob=b1"},
      {"early", "data/Ann_state.xml", kSavedWindowMode, "Ann=p1 Bob=b1"},
      {"early", "data/Bob_state.xml", kSavedWindowMode, "Ann=p2 Bob=b1"},
      {"early", "data/users.xml", kSavedWindowMode, "Ann=p2 Bob=b2"},
      // The early save's "p2" stands until the final one writes the finalizer's "p3".
      {"final", "app.ini", kSavedWindowMode, "Ann=p2 Bob=b2"},
      {"final", "data/Ann_state.xml", kSavedWindowMode, "Ann=p2 Bob=b2"},
      {"final", "data/Bob_state.xml", kSavedWindowMode, "Ann=p3 Bob=b2"},
      {"final", "data/users.xml", kSavedWindowMode, "Ann=p3 Bob=b2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save + " save, before " + c.file);
    GameRun run;
    fs::create_directories(fs::path(run.DataFolder()).parent_path().parent_path());
    fs::copy(saved.DataFolder(), run.DataFolder(), fs::copy_options::recursive);
    testsupport::WriteBytes(run.DataFolder() + "app.ini", SettingsWithWindowMode(settings, kSeededWindowMode));
    const std::string asked = run.Scratch() / "exit-asked", finalized = run.Scratch() / "finalized";
    // Ann reaches "p2", Bob "b2"; a finalizer moves Ann on to "p3" as Lua closes.
    StartThen(content,
              "  local ann = GM:GetPlayer('Ann')\n"
              "  ann.gameState:SetState('progress', 'p2')\n"
              "  GM:GetPlayer('Bob').gameState:SetState('progress', 'b2')\n"
              "  KEEP = newproxy(true)\n"
              "  getmetatable(KEEP).__gc = function()\n"
              "    io.open('" + finalized + "', 'w'):close()\n"
              "    ann.gameState:SetState('progress', 'p3')\n"
              "  end\n"
              "  io.open('" + asked + "', 'w'):close()\n"
              "  APP:Exit()");
    const testsupport::KillPoint point{c.save == "early" ? asked : finalized, run.DataFolder() + c.file};
    ASSERT_TRUE(run.RunUntilKilled(content.Options(100), point)) << "not killed there\n" << run.ErrorOutput();
    EXPECT_EQ(c.save == "final", fs::exists(finalized)) << "the kill came in the wrong save";

    EXPECT_EQ(SettingsWithWindowMode(settings, c.windowMode), run.ReadData("app.ini"));
    EXPECT_EQ(c.progresses, ProgressesAtTheNextStart(run, content));
    EXPECT_EQ(std::vector<std::string>{}, FilesMovedAside(run));
    EXPECT_EQ(0, Count(run.LastRunEntries(), "Error: ", "")) << run.LogText();
  }
}

// A scripted screen's OnBeforeDestroy that hands a sequence an element the entity manager still
// keeps, as the program ends (the manager goes first and deletes the screen): the call is done in
// full or refused with a Lua error, never both the sequence and the manager freeing the element;
// the program ends with status 0 and the final save. The screen's own script and table, in a file
// of the test's content.
TEST(GameStartupRun, AnElementTheManagerKeepsHandedToASequenceAsTheSceneGoes) {
  OwnStartupScript content;
  std::ofstream(content.Root() + "data/Scripts/LateOwner.lua")
      << "function LateOwner(name, screen)\n"
         "  local t = {}\n"
         "  function t:OnBeforeDestroy()\n"
         "    local ok, result = pcall(function() SEQ:AddElement(EL) end)\n"
         "    Log('late ' .. (ok and 'added' or tostring(result)))\n"
         "  end\n"
         "  return t\n"
         "end\n";
  StartThen(content, kAnnAtP1 +
                         "  GM:GetCurrPlayer().gameState:SetState('progress', 'p2')\n"
                         "  SEQ = CreateCompositionSequence(); EL = CreateCompositionElement('data/Textures/spark.png')\n"
                         "  SCR = CreateScriptedScreen('data/Scripts/LateOwner.lua', 'LateOwner'); APP:Exit()");
  GameRun run;
  ASSERT_EQ(0, run.Run(content.Options(100))) << run.ErrorOutput();
  EXPECT_FALSE(SanitizerReported(run.ErrorOutput())) << run.ErrorOutput();
  const std::vector<std::string> entries = run.LastRunEntries();
  const std::string late = EntryStartingWith(entries, "Info: Lua: late ");
  EXPECT_TRUE(late == "Info: Lua: late added" ||
              late == "Info: Lua: late std::runtime_error: 'AddElement: the object already has an owner'")
      << run.LogText();
  // Whichever it was, nothing the scene held outlives it.
  EXPECT_EQ(1, Count(entries, "Info: EntityManager is destroyed: 0", "")) << run.LogText();
  EXPECT_EQ(0, Count(entries, "Error: ", "")) << run.LogText();
  EXPECT_EQ("p2", ProgressAtTheNextStart(run, content));
}

// A screen whose teardown makes another, as the scene goes at the end: the new one is refused with
// a Lua error, so the scene's end ends, and nothing is left unowned.
TEST(GameStartupRun, AScreenMadeWhileTheSceneGoesIsRefused) {
  OwnStartupScript content;
  std::ofstream(content.Root() + "data/Scripts/Again.lua")
      << "function Again(name, screen)\n"
         "  local t = {}\n"
         "  function t:OnBeforeDestroy()\n"
         "    local ok, result = pcall(CreateScriptedScreen, 'data/Scripts/Again.lua', 'Again')\n"
         "    Log('again ' .. tostring(ok) .. ' ' .. tostring(result))\n"
         "  end\n"
         "  return t\n"
         "end\n";
  StartThen(content, "  SCR = CreateScriptedScreen('data/Scripts/Again.lua', 'Again'); APP:Exit()");
  GameRun run;
  ASSERT_EQ(0, run.Run(content.Options(100))) << run.ErrorOutput();
  EXPECT_FALSE(SanitizerReported(run.ErrorOutput())) << run.ErrorOutput();
  EXPECT_EQ(1, Count(run.LastRunEntries(),
                     "Info: Lua: again false std::runtime_error: 'A new screen is refused: the scene is going'", ""))
      << run.LogText();
}

}  // namespace
