// Lua names of a player record. "gameState" reads as the record's own game state; assigning one
// takes over its states while the record keeps writing the player's file. Assigning "name" renames
// the player: a name refused keeps the old one and raises a Lua error.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Saving/SPlayer.h"

namespace {

using Tamberin::CGameState;
using Tamberin::SPlayer;

CGameState& GetGameState(SPlayer& player) { return player.gameState; }
void SetGameState(SPlayer& player, const CGameState& state) { player.gameState.AssignStates(state); }
std::string GetName(const SPlayer& player) { return player.name; }
void SetName(SPlayer& player, const std::string& name) { player.Rename(name); }

}  // namespace

void BindSPlayer() {
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())[
      luabind::class_<SPlayer>("SPlayer")
          .property("name", &GetName, &SetName)
          .property("gameState", &GetGameState, &SetGameState, luabind::dependency(luabind::result, _1))];
}
