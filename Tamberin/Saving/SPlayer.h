// One player profile in memory: the name, the game state read from the player's state file, and
// the preferences (read separately, from the same file).
#pragma once

#include <string>

#include "Tamberin/Saving/CGameState.h"
#include "Tamberin/Saving/SPreferences.h"

namespace Tamberin {

struct SPlayer {
  // Loads the game state from path; the preferences start at their defaults.
  SPlayer(const std::string& name, const std::string& path) : name(name), gameState(path) {}

  std::string name;
  CGameState gameState;
  SPreferences preferences;
};

}  // namespace Tamberin
