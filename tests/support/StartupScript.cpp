/*
 * Builds a folder that mirrors the committed game content through symlinks, with the start-up
 * script left out, so that tests can write their own script without touching the committed copy.
 * Further helpers append Lua to the committed script, run the game, and search its log entries and
 * error output.
 */
#include "StartupScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FileBytes.h"

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// Links only the folder's direct entries; the one name left out is later filled with a real folder
// of its own.
void LinkAllBut(const fs::path& from, const fs::path& to, const std::string& except) {
  for (const fs::directory_entry& entry : fs::directory_iterator(from))
    if (entry.path().filename() != except) fs::create_symlink(entry.path(), to / entry.path().filename());
}

}  // namespace

// The real data/Scripts folders are made first; then each level links everything except the next
// level down, so GameInit.lua is the only file absent.
OwnStartupScript::OwnStartupScript() {
  const fs::path source = GameRunOptions::ContentRoot();
  const fs::path root = folder_.Path();
  fs::create_directories(root / "data" / "Scripts");
  LinkAllBut(source, root, "data");
  LinkAllBut(source / "data", root / "data", "Scripts");
  LinkAllBut(source / "data" / "Scripts", root / "data" / "Scripts", "GameInit.lua");
}

GameRunOptions OwnStartupScript::Options(int maxFrames) const {
  GameRunOptions options;
  options.contentRoot = Root();
  options.maxFrames = maxFrames;
  return options;
}

std::string StartupScriptWith(const std::string& more) {
  // The newline makes sure the appended code starts on a fresh line.
  return ReadBytes(GameRunOptions::ContentRoot() + "/data/Scripts/GameInit.lua") + "\n" + more;
}

// Keeps the committed StartApplication in a local, then redefines it to call that first and run
// the chunk afterwards; Root ends in '/', so "data/..." joins directly.
void StartThen(const OwnStartupScript& content, const std::string& chunk) {
  std::ofstream(content.Root() + "data/Scripts/GameInit.lua")
      << StartupScriptWith("local start = StartApplication\nfunction StartApplication()\n  start()\n" + chunk + "\nend\n");
}

const std::string kAnnAtP1 =
    "  GM:AddPlayer('Ann') GM:SetCurrPlayer('Ann')\n"
    "  GM:GetCurrPlayer().gameState:SetState('progress', 'p1') GM:SavePlayers()\n";

// Overwrites the start-up script so that it logs the saved progress and exits; 100 frames bound
// the run.
std::string ProgressAtTheNextStart(GameRun& run, const OwnStartupScript& content) {
  StartThen(content,
            "  local p = GM:GetCurrPlayer()\n"
            "  Log('progress ' .. (p and p.gameState:HasState('progress') and p.gameState:GetState('progress'):Get(0) or 'none'))\n"
            "  APP:Exit()");
  if (run.Run(content.Options(100)) != 0) return "no clean start: " + run.ErrorOutput();
  const std::vector<std::string> entries = run.LastRunEntries();
  const std::string entry = EntryStartingWith(entries, "Info: Lua: progress ");
  // For example "Info: Lua: progress p1" gives "p1"; a player with no progress logs "none".
  return entry.empty() ? "not logged" : entry.substr(std::string("Info: Lua: progress ").size());
}

// An rfind at position 0 is a starts-with test.
int Count(const std::vector<std::string>& entries, const std::string& prefix, const std::string& part) {
  return int(std::count_if(entries.begin(), entries.end(), [&](const std::string& entry) {
    return entry.rfind(prefix, 0) == 0 && entry.find(part) != std::string::npos;
  }));
}

std::string EntryStartingWith(const std::vector<std::string>& entries, const std::string& text) {
  const auto at = std::find_if(entries.begin(), entries.end(), [&](const std::string& e) { return e.rfind(text, 0) == 0; });
  return at == entries.end() ? "" : *at;
}

bool SanitizerReported(const std::string& errors) {
  return errors.find("Sanitizer") != std::string::npos || errors.find("runtime error:") != std::string::npos;
}

}  // namespace testsupport
