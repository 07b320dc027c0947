// Lua glue of the game's general script API: the classes "ToolInfo", "vector_tool_info",
// "CGameManager", "SpriteEntity" and "Engine", and the 44 global functions. "Rect", "Vector" and
// "vector_string" are bound just before this, the particle classes by the particle entity's glue.
// The global "Timer" replaces the timer class's name; timer objects keep working. An animation
// from "CreateAnimation" belongs to the script until a game object takes it over; one from
// "GetAnimation" stays the catalog's, and the script's reference fails once the catalog freed it.
#include <luabind/luabind.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Script/CCheckedHandle.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "Tamberin/Core/Utils/PathUtils.h"
#include "Tamberin/Core/Utils/SToolInfo.h"
#include "Tamberin/Core/Utils/StringUtils.h"
#include "scene/CAnimation.h"
#include "scene/CAnimationEffector.h"
#include "scene/CSpriteEntity.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/ScriptFunctions.h"
#include "src/Base/GameManager/ScriptSoundFunctions.h"

namespace {

using Tamberin::CGameManager;
using Tamberin::SToolInfo;
using ToolList = std::vector<SToolInfo>;
using Text = const std::string&;

// The index is zero-based, unlike Lua's usual one-based tables. With 3 tools, index 3 raises
// "outside 0..2"; an empty list reports "outside 0..-1". The tool comes back by value, so writing
// its fields from Lua leaves the list unchanged.
SToolInfo GetTool(const ToolList& tools, int index) {
  if (index < 0 || std::size_t(index) >= tools.size())
    throw std::out_of_range("vector_tool_info index " + std::to_string(index) + " outside 0.." +
                            std::to_string(int(tools.size()) - 1));
  return tools[std::size_t(index)];
}

// Answered as an int for Lua; valid indexes for get run from 0 to this minus one.
int ToolCount(const ToolList& tools) { return int(tools.size()); }

// The script passes the text first and the separator second, while ExplodeString takes them the
// other way round, so this wrapper only swaps them.
std::vector<std::string> Explode(Text text, Text separator) { return Tamberin::ExplodeString(separator, text); }

// Both wrappers are registered under the single Lua name "ParseToolsDirectory". luabind chooses
// between them by argument count, so the one-argument form keeps the default suffixes.
ToolList& ParseTools(Text folder) { return Tamberin::ParseToolsDirectory(folder); }
ToolList& ParseToolsWith(Text folder, Text invSuffix, Text windowSuffix) {
  return Tamberin::ParseToolsDirectory(folder, invSuffix, windowSuffix);
}

// A Lua number comes by value: the script's variable keeps what it had.
void FixAngleOfCopy(float angle) { Tamberin::FixAngle(angle); }

// Lookup in the process-wide string table by key.
std::string GetString(Text key) { return Tamberin::CStringTable::Instance().GetString(key); }

// Gives an empty handle when there is no engine, no resource catalog, or IsEngineName rejects the
// name; only otherwise is the catalog asked to share the animation.
Tamberin::CCheckedHandle<velaAnimation> GetAnimation(Text name) {
  OrrinFramework::CEngine* engine = OrrinFramework::GetEngine();
  velaResourceCatalog* catalog = engine ? engine->GetResourceCatalog() : nullptr;
  // Watched, not held: the script's reference keeps nothing from being freed.
  const std::shared_ptr<velaAnimation> animation =
      catalog && Tamberin::IsEngineName(name) ? catalog->ShareAnimation(name.c_str()) : nullptr;
  // In the refused cases both the raw pointer and the shared pointer are null. The local shared
  // pointer goes at return, leaving the catalog as the only owner.
  return Tamberin::CCheckedHandle<velaAnimation>(animation.get(), animation);
}

// The new animation is wrapped at once so the script side owns it from the first moment. The Lua
// argument order (texture, x, y, width, height, frames, fps) is kept here and reordered only
// inside CreateFrameAnimation.
Tamberin::CScriptOwned<Tamberin::CAnimation> CreateAnimation(Text textureName, float x, float y, float width,
                                                             float height, int frames, float fps) {
  return Tamberin::CScriptOwned<Tamberin::CAnimation>(
      Tamberin::CreateFrameAnimation(textureName, x, y, width, height, frames, fps));
}

// Scripts are always told that debug mode is off.
bool IsDebugMode() { return false; }

// All four global-timer helpers reach the timer through GetInstance. A call before the manager
// exists therefore creates it and runs its init script, and a call after it was freed at exit
// raises a Lua error.
void PauseGlobalTimer() { CGameManager::GetInstance()->GetGlobalTimer().SetPaused(true); }
void ContinueGlobalTimer() { CGameManager::GetInstance()->GetGlobalTimer().SetPaused(false); }
bool GlobalTimerPaused() { return CGameManager::GetInstance()->GetGlobalTimer().IsPaused(); }
void ClearGlobalTimer() { CGameManager::GetInstance()->GetGlobalTimer().Clear(); }

// The property needs free functions because the manager's getter returns a const reference. The
// getter hands Lua a copy, and a script's assignment goes straight into the manager's stored text.
std::string LastLoadResult(const CGameManager& manager) { return manager.GetLastPlayersLoadResult(); }
void SetLastLoadResult(CGameManager& manager, Text text) { manager.SetLastPlayersLoadResult(text); }

}  // namespace

// Registers every class and global function of this API in one module call on the script manager's
// Lua state. It must run before any script uses these names.
void BindCGameManager() {
  using luabind::class_;
  using luabind::def;
  using OrrinFramework::CEngine;
  using Tamberin::CScreenController;
  // CGameManager is registered with CScreenController as its base, and SpriteEntity with CEntity
  // as its base and no members of its own, so both reach their bases' script methods. Scripts get
  // SetCurrPlayer rather than SetCurrentPlayerByName, so they cannot choose the warning flag.
  // "GetGameManager" is GetInstance itself, so the first script call may create the manager.
  // Functions with the same Lua name, such as the two "ParseToolsDirectory" entries, become
  // overloads rather than replacing one another.
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [class_<SToolInfo>("ToolInfo")
           .def_readwrite("toolName", &SToolInfo::toolName)
           .def_readwrite("toolInvPath", &SToolInfo::toolInvPath)
           .def_readwrite("toolWindowPath", &SToolInfo::toolWindowPath),
       class_<ToolList>("vector_tool_info").def("get", &GetTool).def("size", &ToolCount),
       class_<CGameManager, CScreenController>("CGameManager")
           .def("GetPlayer", &CGameManager::GetPlayer)
           .def("GetCurrPlayer", &CGameManager::GetCurrPlayer)
           .def("SetCurrPlayer", &CGameManager::SetCurrPlayer)
           .def("AddPlayer", &CGameManager::AddPlayer)
           .def("DeletePlayer", &CGameManager::DeletePlayer)
           .def("GetLastPlayer", &CGameManager::GetLastPlayer)
           .def("GetProfilesCount", &CGameManager::GetProfilesCount)
           .def("SavePlayers", &CGameManager::SavePlayers)
           .def("GetMusicVolume", &CGameManager::GetMusicVolume)
           .def("SetMusicVolume", &CGameManager::SetMusicVolume)
           .def("GetSoundVolume", &CGameManager::GetSoundVolume)
           .def("SetSoundVolume", &CGameManager::SetSoundVolume)
           .def("SetFullScreen", &CGameManager::SetFullScreen)
           .def("GetFullScreen", &CGameManager::GetFullScreen)
           .def("GetShowCustomCursor", &CGameManager::GetShowCustomCursor)
           .def("SetShowCustomCursor", &CGameManager::SetShowCustomCursor)
           .def("AreCheatsEnabled", &CGameManager::AreCheatsEnabled)
           .def("IsHOItemCheatEnabled", &CGameManager::IsHOItemCheatEnabled)
           .property("last_players_load_result_", &LastLoadResult, &SetLastLoadResult),
       class_<OrrinFramework::CSpriteEntity, OrrinFramework::CEntity>("SpriteEntity"),
       class_<CEngine>("Engine").def("SetCursor", &CEngine::SetCursor).def("GetCursor", &CEngine::GetCursor),
       def("ExtractFilePath", &Tamberin::ExtractFilePath),
       def("ExtractFileName", &Tamberin::ExtractFileName),
       def("ExtractFileExtention", &Tamberin::ExtractFileExtention),
       def("ParseToolsDirectory", &ParseTools),
       def("ParseToolsDirectory", &ParseToolsWith),
       def("Input_GetKeyState", &Tamberin::InputGetKeyState),
       def("fix_angle", &FixAngleOfCopy),
       def("MakePositionKeysBySpline", &Tamberin::MakePositionKeysBySpline),
       def("GetString", &GetString),
       def("ExplodeString", &Explode),
       def("GetCurrentMusicTrackDuration", &Tamberin::ScriptGetCurrentMusicTrackDuration),
       def("GetCurrentAmbientSoundName", &Tamberin::ScriptGetCurrentAmbientSoundName),
       def("GetCurrentMusicTrackName", &Tamberin::ScriptGetCurrentMusicTrackName),
       def("SetCurrentMusicTrackVolume", &Tamberin::ScriptSetCurrentMusicTrackVolume),
       def("LoadAmbientSound", &Tamberin::ScriptLoadAmbientSound),
       def("LoadMusic", &Tamberin::ScriptLoadMusic),
       def("LoadSound", &Tamberin::ScriptLoadSound),
       def("TerminateMusic", &Tamberin::ScriptTerminateMusic),
       def("StopAmbientSound", &Tamberin::ScriptStopAmbientSound),
       def("StopMusic", &Tamberin::ScriptStopMusic),
       def("RestartMusic", &Tamberin::ScriptRestartMusic),
       def("PlayAmbientSound", &Tamberin::ScriptPlayAmbientSound),
       def("PlayMusic", &Tamberin::ScriptPlayMusic),
       def("StopSound", &Tamberin::ScriptStopSound),
       def("PlaySoundCyclic", &Tamberin::ScriptPlaySoundCyclic),
       def("PlaySound", &Tamberin::ScriptPlaySound),
       def("ReleaseFocus", &Tamberin::ReleaseFocus),
       def("SetFocusTo", &Tamberin::SetFocusTo),
       def("GetGameManager", &CGameManager::GetInstance),
       def("GetEngine", &OrrinFramework::GetEngine),
       def("LogFloat", &Tamberin::LogFloat),
       def("LogInt", &Tamberin::LogInt),
       def("Log", &Tamberin::LogText),
       def("GetMousePos", &Tamberin::GetMousePos),
       def("GetAnimation", &GetAnimation),
       def("CreateAnimation", &CreateAnimation),
       def("GTimerClear", &ClearGlobalTimer),
       def("GTimerPaused", &GlobalTimerPaused),
       def("GTimerContinue", &ContinueGlobalTimer),
       def("GTimerPause", &PauseGlobalTimer),
       def("GTimerDoString", &Tamberin::DelayGlobalScriptDoString),
       def("TimerDoString", &Tamberin::DelayScriptDoString),
       def("Timer", &Tamberin::DelayScriptFunctionCall),
       def("IsDebugMode", &IsDebugMode)];
}
