// The screen of one hidden-object level. It owns the level's play field, HUD panel and inventory
// screen, keeps the tasks, flies found objects to their task lines, and is where every level
// event goes: its Lua object, made by the global function named like the level, hears the play
// field's events and the level's own. Scripts make levels with "load_level".
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <luabind/object.hpp>

#include "Tamberin/Core/Script/CLuaObjectHolder.h"
#include "gui/CGameScreen.h"
#include "src/Base/CGameObject.h"
#include "src/Level/CTask.h"
#include "src/Level/CWatchedPointer.h"

namespace Tamberin {

class CPanel;
class CPlayField;
class CScriptedGameScreen;

class CLevelScreen : public CGameScreen {
 public:
  // Makes the play field (named after the script), the inventory and the panel, runs the script,
  // asks the global of the level's name for the Lua object, fills the task list and saves the
  // profiles.
  CLevelScreen(const std::string& name, const std::string& scriptPath);
  // "OnDestroy"; objects still flying go with the level.
  ~CLevelScreen() override;

  // With cheats on in the ini file, F10 fires "OnAllItemsFound" at once.
  void Update(float dt) override;
  void Render() override;
  // Another screen on top freezes the field, the panel, the inventory, the flights and the timer.
  void Activate() override;
  void Deactivate() override;
  void ButtonPress(const std::string& name) override;
  void OnButtonDown(const std::string& name) override { ButtonPress(name); }
  void OnButtonUp(const std::string&) override {}
  void OnButtonMouseEnter(const std::string&) override {}
  void OnButtonMouseLeave(const std::string&) override {}
  // Destroys the level, stops the effects of its objects and takes the flying ones along.
  virtual void DestroySelf();

  // A copy; each object the task holds now belongs to the copy.
  void AddTask(const CTask& task);
  bool IsTaskObject(const std::string& objectName) const { return taskOfObject_.count(objectName) != 0; }
  // The task holding the object; null for a name that is no task object.
  CTask* GetTask(const std::string& objectName) const;
  bool HasTask(const std::string& name) const;
  bool HasTask(const CTask& task) const { return HasTask(task.GetTextSingular()); }
  // Some task has objects left to find; flying ones do not count.
  bool HasTaskObjects() const;
  int GetNTasks() const { return int(tasks_.size()); }
  const std::list<CTask>& GetTasks() const { return tasks_; }

  CPanel* GetPanel() const { return panel_.Get(); }
  CScriptedGameScreen* GetInventory() const { return inventory_.Get(); }
  CPlayField* GetPlayField() const { return playField_.Get(); }
  luabind::object GetLuaObject() const { return luaObject_ ? luaObject_->Get() : luabind::object(); }
  int GetFlightsInProgress() const { return flights_; }

  // "OnAllItemsFound" once nothing is left to find and nothing flies.
  void OnAllItemsFound();
  // The object pulses, then flies to its task line, where OnObjectReachPanel takes it 1.85 s later.
  void OnObjectFound(CGameObject* object);
  void OnObjectReachPanel(CGameObject* object);

 private:
  template <class... Args>
  void Event(const char* name, const Args&... arguments);
  void AddFlight(CGameObject* object, const CTask& task);
  // Null erases the flights whose object was deleted.
  void EraseFlying(const CGameObject* object);
  // The task line counts the arrival.
  void Land(const std::string& name);

  CWatchedPointer<CPlayField> playField_;
  CWatchedPointer<CPanel> panel_;
  CWatchedPointer<CScriptedGameScreen> inventory_;
  std::list<CTask> tasks_;
  std::map<std::string, CTask*> taskOfObject_;
  std::vector<CWatchedPointer<CGameObject>> flying_;
  int flights_ = 0;
  std::unique_ptr<CLuaObjectHolder> luaObject_;
};

// Removes "<level>(<task>)" of the state "TaskIsActive" under the tag from the current player's
// game state, for every task; nothing without a current player.
void RemoveTasksActiveStates(CLevelScreen& level, const std::string& tag);
// Makes the level the game manager's current screen, then fires its "OnLoaded". Refused while Lua
// closes (the level would outlive its script).
void LoadLevel(const std::string& name, const std::string& scriptPath);

}  // namespace Tamberin
