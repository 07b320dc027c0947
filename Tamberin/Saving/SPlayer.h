// One player profile in memory: the name, the game state read from the player's state file, and
// the preferences (read separately, from the same file). Scripts hold records past their owner's
// end (a test's manager freed while its Lua lives on), so a record reaches Lua as a checked handle.
#pragma once

#include <functional>
#include <string>

#include "Tamberin/Core/Script/CLifeline.h"
#include "Tamberin/Saving/CGameState.h"
#include "Tamberin/Saving/SPreferences.h"

namespace Tamberin {

struct SPlayer {
  // Gives a listed player a new name with its files, or throws and leaves the name as it was.
  using Renamer = std::function<void(SPlayer& player, const std::string& name)>;

  // Loads the game state from path; the preferences start at their defaults.
  SPlayer(const std::string& name, const std::string& path) : name(name), gameState(path) {}

  // The name a script gives: through the owner's renamer when the record has one, since the name
  // also names the player's file; a record of its own just takes it.
  void Rename(const std::string& newName) {
    if (renamer)
      renamer(*this, newName);
    else
      name = newName;
  }

  std::string name;
  CGameState gameState;
  SPreferences preferences;
  // Set by the owner of the profile list.
  Renamer renamer;

  const CLifeline& GetLifeline() const { return lifeline_; }

 private:
  CLifeline lifeline_;
};

}  // namespace Tamberin
