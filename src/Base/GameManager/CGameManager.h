// The one game-wide object: the game's screen controller, the owner of the player profiles and
// of the current player, the owner of the global timer the game application updates each frame,
// and the place where the volumes, the display mode and the cursor preference are applied to the
// engine and mirrored into the current player. It answers the two cheat questions by asking Lua.
//
// Made by the first GetInstance, which publishes it before its construction runs
// "data/Scripts/GameInit.lua" (with the Lua global "GM" already set), so a script that asks for
// the manager meanwhile gets this one. Freed by the program's end after Lua has closed (else at
// exit), without saving anything; scripts hold the manager and its records as checked handles.
//
// Profiles live in the data folder D: the list in the profiles file (normally D/data/users.xml),
// each player's state and preferences in D/data/<name>_state.xml, both with a checksum. A player
// name is used in its file name as typed unless it holds a character a file name cannot (see
// PlayerFileName); files are replaced whole, and a damaged one is moved aside, never deleted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Tamberin/Core/Resources/CResourceManager.h"
#include "Tamberin/Core/Script/CLifeline.h"
#include "Tamberin/Core/Timer/Timer.h"
#include "Tamberin/Saving/SPlayer.h"
#include "Tamberin/Saving/XMLDocument.h"
#include "Tamberin/Saving/XmlChecksum.h"
#include "gui/CScreenController.h"

namespace Tamberin {

class CGameManager final : public CScreenController {
 public:
  // The element checksum's constants (see XmlChecksum).
  static constexpr int kChecksumBound = XmlChecksum::kBound;
  static constexpr int kChecksumAmount = XmlChecksum::kAmount;

  // The manager, made (and its init script run) by the first call. Once the manager was freed at
  // exit, throws std::runtime_error instead (a script's call raises "object was deleted").
  static CGameManager* GetInstance();
  // Frees the manager and clears "GM": at exit, and between tests. The next GetInstance makes a
  // new one.
  static void DestroyInstance();

  CGameManager(const CGameManager&) = delete;
  CGameManager& operator=(const CGameManager&) = delete;

  SPlayer* GetCurrPlayer() const { return currentPlayer_; }
  Timer& GetGlobalTimer() { return globalTimer_; }
  int GetProfilesCount() const { return static_cast<int>(players_.size()); }
  // The profiles in load and creation order.
  const std::vector<SPlayer*>& GetPlayers() const { return players_; }
  const CLifeline& GetLifeline() const { return lifeline_; }

  // Each setter applies the value at once and mirrors it into the current player, if any; the
  // getters answer the current player's value, or the defaults (0.5, 0.5, true, true) without one.
  float GetSoundVolume() const;
  void SetSoundVolume(float volume);
  float GetMusicVolume() const;
  void SetMusicVolume(float volume);
  bool GetFullScreen() const;
  // Also writes "SYSTEM"/"Windowed" into the settings file: 1 for false, 0 for true.
  void SetFullScreen(bool fullScreen);
  bool GetShowCustomCursor() const;
  // Cursor mode 1 (the custom animation) for true, 3 (the custom cursor's system cursor) for false.
  void SetShowCustomCursor(bool show);

  // The Lua global function of that name, called without arguments, its result taken as a Lua
  // truth value; false when it is missing, no function, or raises an error.
  bool AreCheatsEnabled();
  bool IsHOItemCheatEnabled();

  // The profiles file := the data folder + path.
  void SetProfilesFile(const std::string& path);
  const std::string& GetProfilesFile() const { return profilesFile_; }
  // Reads the profiles file and every listed state file and picks the current player; what was
  // lost is told by GetLastPlayersLoadResult. Always true.
  bool LoadPlayers();
  // Writes every state file with its checksum, then the profiles file. Always true.
  bool SavePlayers();
  // The first profile whose name equals name ignoring letter case; null when none.
  SPlayer* GetPlayer(const std::string& name) const;
  // The last profile of the list; null when the list is empty.
  SPlayer* GetLastPlayer() const;
  // Appends a profile with the current settings, unless one of exactly that name exists or the
  // name cannot be a player's (see PlayerNameFault). A state file left behind under that name is
  // moved aside as a damaged one is.
  bool AddPlayer(const std::string& name);
  // Takes the profile of exactly that name off the list and deletes its state file. The record
  // itself lives on (scripts may hold it) until the manager goes.
  bool DeletePlayer(const std::string& name);
  // Gives the player the name, and its state file the name's: that file is written whole, then the
  // profiles file (saving every profile, as SavePlayers does), then the old file is deleted. A
  // name that cannot be a player's or that another listed player has, or profiles that cannot be
  // saved, throw and leave the old name. A record off the list just takes the name.
  void RenamePlayer(SPlayer& player, const std::string& name);
  // SetCurrentPlayerByName (name, no warning); always false.
  bool SetCurrPlayer(const std::string& name);
  // Makes the profile of exactly that name current and applies its preferences; the empty name
  // leaves no current player, an unknown one keeps the current player. Always false.
  bool SetCurrentPlayerByName(const std::string& name, bool warn);

  const std::string& GetLastPlayersLoadResult() const { return lastPlayersLoadResult_; }
  void SetLastPlayersLoadResult(const std::string& text) { lastPlayersLoadResult_ = text; }

  // True when the document counts as corrupted: it failed to read (other than not opening), or
  // the last root child of that name does not have the checksum stored in the root's first
  // "Checksum" child with a "Value" (taken as written now, or as written while control characters
  // were references).
  static bool VerifyChecksum(const XMLDocument& document, const std::string& elementName);
  // The checksum of the element as written; -1 for none.
  static int ComputeElementChecksum(const std::shared_ptr<XMLElement>& element);

  // The cached texture of the lower-cased name (no use taken for the cache); a missing ".png"
  // is looked for as ".dds".
  static CResourceManager::TexturePointer GetTexture(const std::string& name);

 private:
  CGameManager();
  ~CGameManager();

  bool AskLua(const char* function);
  // Writes every state file, then the profiles file, unless the state file of needed (when given)
  // could not be written. Whether the profiles file was written.
  bool SaveProfiles(const SPlayer* needed);
  // The player's state file whole, with preferences and checksum; false when it was not written.
  static bool WriteStateFile(const SPlayer& player);
  // Makes a record that its destruction never saves, renamed through this manager, and keeps it
  // until the manager goes.
  SPlayer* MakePlayer(const std::string& name, const std::string& path);
  // Forgets every profile (the records stay alive) and the current player.
  void ClearPlayers();
  // The record of the named player read from its state file; null when that file is missing or
  // damaged (it is then moved aside) or the name makes no file name.
  SPlayer* LoadPlayer(const std::string& name);
  void ApplyDefaults();
  // The first profile of exactly that name.
  std::vector<SPlayer*>::iterator FindPlayer(const std::string& name);
  // The state file of that name in the data folder.
  static std::string StateFilePath(const std::string& file);

  std::vector<SPlayer*> players_;
  SPlayer* currentPlayer_ = nullptr;
  std::string profilesFile_;
  std::string lastPlayersLoadResult_;
  // Every record made, listed or not; freed with the manager.
  std::vector<std::unique_ptr<SPlayer>> records_;
  // Late, so that it goes early: what waits on it is dropped unrun.
  Timer globalTimer_;
  // Last, so that scripts find the manager gone before any of it goes.
  CLifeline lifeline_;
};

}  // namespace Tamberin
