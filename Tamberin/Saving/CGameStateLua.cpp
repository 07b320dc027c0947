// Lua names of the game state and its records. Each operation that takes a tag is bound twice:
// with the tag last, and without it for DEFAULT_TAG_NAME. A missing state or value index raises
// a Lua error. A "CGameState(path)" belongs to the script and is freed (saving itself) when
// collected; references to a player's state or to a record fail once their owner is gone.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Saving/CGameState.h"

namespace {

using Tamberin::CGameState;
using Tamberin::CGameStateRecord;
using Text = const std::string&;

void AddState(CGameState& state, Text name, Text value) { state.AddState(name, value); }
void SetState(CGameState& state, Text name, Text value) { state.SetState(name, value); }
bool HasState(const CGameState& state, Text name) { return state.HasState(name); }
CGameStateRecord& GetState(CGameState& state, Text name) { return state.GetState(name); }
void RemoveState(CGameState& state, Text name) { state.RemoveState(name); }
void RemoveStateValue(CGameState& state, Text name, Text value) { state.RemoveStateValue(name, value); }
void ClearAll(CGameState& state) { state.Clear(); }

}  // namespace

void BindCGameState() {
  using luabind::dependency;
  using luabind::result;
  lua_State* L = Tamberin::CScriptManager::Instance()->GetState();
  luabind::module(L)[
      luabind::class_<CGameStateRecord>("CGameStateRecord")
          .def("AddValue", &CGameStateRecord::AddValue)
          .def("HasValue", &CGameStateRecord::HasValue)
          .def("GetSize", &CGameStateRecord::GetSize)
          .def("Get", &CGameStateRecord::Get),
      luabind::class_<CGameState, Tamberin::CScriptOwned<CGameState>>("CGameState")
          .def(luabind::constructor<const std::string&>())
          .def("AddState", &CGameState::AddState)
          .def("AddState", &AddState)
          .def("SetState", &CGameState::SetState)
          .def("SetState", &SetState)
          .def("HasState", &CGameState::HasState)
          .def("HasState", &HasState)
          .def("GetState", &CGameState::GetState, dependency(result, _1))
          .def("GetState", &GetState, dependency(result, _1))
          .def("RemoveState", &CGameState::RemoveState)
          .def("RemoveState", &RemoveState)
          .def("RemoveStateValue", &CGameState::RemoveStateValue)
          .def("RemoveStateValue", &RemoveStateValue)
          .def("Clear", &CGameState::Clear)
          .def("Clear", &ClearAll)
          .def("GetPath", &CGameState::GetPath)
          .def("Save", static_cast<bool (CGameState::*)(const std::string&) const>(&CGameState::Save))
          .def("Load", &CGameState::Load)];
  luabind::globals(L)["DEFAULT_TAG_NAME"] = Tamberin::DEFAULT_TAG_NAME;
}
