/*
 * Runs a hidden-object level. The constructor builds the play field, inventory and panel as
 * children and gets the level's Lua object from its script, and Event forwards level events to
 * that object. Finding a task object starts a flight: timers pulse the object, move it along a
 * curve to its task line and land it. flights_ counts flights up and down, so "OnAllItemsFound"
 * fires only once no task objects remain and nothing flies. Activate and Deactivate pause and
 * resume the children, flights and timer together.
 */
#include "src/Level/CLevelScreen.h"

#include <algorithm>
#include <functional>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "platform/VirtualKeys.h"
#include "scene/CAnimationEffector.h"
#include "scene/EntityFunctions.h"
#include "scene/EntityManager.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Level/CPanel.h"
#include "src/Level/CPlayField.h"
#include "src/Level/CScriptedGameScreen.h"
#include "src/Level/ScriptEvents.h"

namespace Tamberin {

using OrrinFramework::CAnimationEffector;

namespace {

const char kInventoryScript[] = "data/Scripts/screens/inventory.lua";
const char kTailFile[] = "data/ParticleSystem/ObjectMoveTail.psi";
const float kFlightStart = 1.1f;
const float kFlightEnd = 1.85f;

// A registered effector on the object, playing the keys of one channel.
void PlayKeys(CGameObject* object, int channel, std::initializer_list<std::pair<float, float>> keys,
              const std::function<void(CAnimationEffector&)>& more = nullptr) {
  // The effector is attached before its keys are set. It goes to the object's manager only when
  // there is one, and Play starts it at once.
  auto* effector = new CAnimationEffector();
  effector->AttachTo(object);
  for (const auto& [time, value] : keys) effector->SetKey(channel, time, value);
  if (more) more(*effector);
  if (OrrinFramework::EntityManager* manager = object->GetManager()) manager->Add(effector);
  effector->Play();
}

}  // namespace

CLevelScreen::CLevelScreen(const std::string& name, const std::string& scriptPath) : CGameScreen(name) {
  auto* field = new CPlayField(this);
  field->SetName(scriptPath);
  field->AttachTo(this);
  playField_ = field;
  auto* inventory = new CScriptedGameScreen(kInventoryScript, "CInventory");
  inventory->AttachTo(this);
  inventory_ = inventory;
  auto* panel = new CPanel(this);
  panel->AttachTo(this);
  panel_ = panel;
  // The script runs before the global of the level's name is called on the next line, so a global
  // the script defines is found.
  CScriptManager::Instance()->DoFile(scriptPath);
  luaObject_ = std::make_unique<CLuaObjectHolder>(CallGlobalForResult(name, name));
  if (CPanel* filled = panel_.Get()) filled->FillTaskList();
  CGameManager::GetInstance()->SavePlayers();
}

CLevelScreen::~CLevelScreen() {
  // OnDestroy goes out while the Lua object is still held; after the reset no event can reach it.
  Event("OnDestroy");
  luaObject_.reset();
  // A flight cut short by the level's end goes with it.
  for (const auto& object : flying_)
    if (CGameObject* entity = object.Get()) entity->Destroy();
}

template <class... Args>
void CLevelScreen::Event(const char* name, const Args&... arguments) {
  if (luaObject_) CallMemberUnguarded(true, luaObject_->Get(), name, arguments...);
}

void CLevelScreen::Update(float dt) {
  CScreenEx::Update(dt);
  if (!GetEngine()) return;
  VELA* vela = GetEngine()->GetVela();
  // The key first: the setting is read from the file, which is no work for every frame.
  if (vela->Input_KeyPressed(platform::VK_F10) && vela->Ini_ReadInt("System", "CheatsEnabled", 0) != 0)
    Event("OnAllItemsFound");
}

void CLevelScreen::Render() {}

void CLevelScreen::Deactivate() {
  if (CPlayField* field = playField_.Get()) field->Stop();
  if (CPanel* panel = panel_.Get()) {
    panel->Deactivate();
    panel->Stop();
  }
  if (CScriptedGameScreen* inventory = inventory_.Get()) {
    inventory->Deactivate();
    inventory->Stop();
  }
  for (const auto& object : flying_)
    if (CGameObject* entity = object.Get()) entity->Stop();
  // Deactivate stops the children first and calls the base last; Activate mirrors this and calls
  // the base first.
  GetTimer().SetPaused(true);
  CGameScreen::Deactivate();
}

void CLevelScreen::Activate() {
  CGameScreen::Activate();
  GetTimer().SetPaused(false);
  if (CPlayField* field = playField_.Get()) field->Go();
  if (CPanel* panel = panel_.Get()) panel->Go();
  if (CScriptedGameScreen* inventory = inventory_.Get()) inventory->Go();
  for (const auto& object : flying_)
    if (CGameObject* entity = object.Get()) entity->Go();
}

void CLevelScreen::ButtonPress(const std::string& name) { Event("OnButtonPress", name); }

void CLevelScreen::DestroySelf() {
  Destroy();
  if (CPlayField* field = playField_.Get())
    for (CGameObject* object : field->GetObjects()) object->ResetParticleSystem();
  for (const auto& object : flying_) {
    if (CGameObject* entity = object.Get()) {
      entity->SetOpacity(0.0f);
      entity->ResetParticleSystem();
      entity->Destroy();
    }
  }
}

void CLevelScreen::AddTask(const CTask& task) {
  tasks_.push_back(task);
  // tasks_ is a list, so &tasks_.back() stays valid as later tasks are added. A name already
  // mapped moves to the newer task.
  for (const std::string& name : task.GetObjects()) taskOfObject_[name] = &tasks_.back();
}

CTask* CLevelScreen::GetTask(const std::string& objectName) const {
  const auto it = taskOfObject_.find(objectName);
  return it == taskOfObject_.end() ? nullptr : it->second;
}

bool CLevelScreen::HasTask(const std::string& name) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [&](const CTask& task) { return task.GetTextSingular() == name; });
}

bool CLevelScreen::HasTaskObjects() const {
  return std::any_of(tasks_.begin(), tasks_.end(), [](const CTask& task) { return task.GetNumberOfObjects() > 0; });
}

void CLevelScreen::OnAllItemsFound() {
  // Both guards matter: with two objects still flying, flights_ is 2 and the event waits for the
  // second landing.
  if (flights_ == 0 && !HasTaskObjects()) Event("OnAllItemsFound");
}

void CLevelScreen::OnObjectFound(CGameObject* object) {
  if (!object) return;
  const std::string name = object->GetName();
  CTask* task = GetTask(name);
  if (!task) return;
  task->OnObjectFound(name);
  CPanel* panel = panel_.Get();
  if (CGameObjectBase* centerLeft = panel ? panel->GetObject("HOPanelCenterLeft") : nullptr)
    object->SetLayer(centerLeft->GetLayer());
  AddFlight(object, *task);
  // Checked right after the task hears of the find, before the landing that follows 1.85 s later.
  if (!HasTaskObjects()) Event("OnLastItemFound", name);
}

// The pulse, the path to the task line, the tail and the arrival.
void CLevelScreen::AddFlight(CGameObject* object, const CTask& task) {
  const float s = object->GetScale();
  const velaVector start(object->GetScrX(), object->GetScrY());
  // With no panel the curve starts and ends where the object is.
  const velaVector target = panel_.Get() ? panel_->GetTaskTextPos(task.GetTextSingular()) : start;
  VELA* vela = GetEngine() ? GetEngine()->GetVela() : nullptr;
  // Three random offsets from -256 to 256 bend the curve. c and b shift the first control point
  // from the start; a shifts the second sideways from the target, which also lies 200 lower in y.
  const float a = vela ? vela->Random_NextFloat(-256.0f, 256.0f) : 0.0f;
  const float b = vela ? vela->Random_NextFloat(-256.0f, 256.0f) : 0.0f;
  const float c = vela ? vela->Random_NextFloat(-256.0f, 256.0f) : 0.0f;
  const velaVector control1(start.x + c, start.y + b);
  const velaVector control2(target.x + a, target.y - 200.0f);
  // With s = 1 the scale goes 1, to 1.5 at 0.3 s, 1 at 0.6 s, 1.5 at 0.9 s and 1 at 1.1 s, then
  // down to 0.3 by 1.85 s. Meanwhile the curve runs for 0.75 s from 1.1 s.
  PlayKeys(object, CAnimationEffector::kScale,
           {{0.0f, s}, {0.3f, s * 1.5f}, {0.6f, s}, {0.9f, s * 1.5f}, {kFlightStart, s}, {kFlightEnd, s * 0.3f}},
           [&](CAnimationEffector& effector) {
             SetBezierKeys(&effector, start, control1, target, control2, 20, kFlightEnd - kFlightStart,
                           kFlightStart);
           });
  // The timers hold a watched pointer, so an object deleted mid-flight reads as null rather than
  // being used.
  const CWatchedPointer<CGameObject> watched(object);
  GetTimer().Add(
      [watched] {
        if (CGameObject* entity = watched.Get()) entity->AddParticleSystem(kTailFile, "ZoneHighlightParticle", true);
      },
      kFlightStart, __FILE__ ":AddFlight tail", false, 0.0f, -1.0f, false);
  // flights_ rises before either timer can fire, and each arrival, by either path, calls Land,
  // which lowers it again.
  ++flights_;
  GetTimer().Add(
      [this, watched, name = object->GetName()] {
        if (CGameObject* entity = watched.Get()) {
          OnObjectReachPanel(entity);
          return;
        }
        // Deleted on the way: it still counts as arrived, so the level can end.
        Land(name);
        EraseFlying(nullptr);
        if (!HasTaskObjects() && flights_ == 0) OnAllItemsFound();
      },
      kFlightEnd, __FILE__ ":AddFlight arrival", false, 0.0f, -1.0f, false);
  flying_.push_back(watched);
}

void CLevelScreen::EraseFlying(const CGameObject* object) {
  flying_.erase(std::remove_if(flying_.begin(), flying_.end(),
                               [&](const CWatchedPointer<CGameObject>& entry) { return entry.Get() == object; }),
                flying_.end());
}

void CLevelScreen::Land(const std::string& name) {
  if (CTask* task = GetTask(name)) {
    task->RemoveObject(name);
    if (CPanel* panel = panel_.Get()) panel->UpdateTaskLine(*task);
  }
  CGameLog::Instance().Debug("Object added to panel: " + name);
  --flights_;
}

void CLevelScreen::OnObjectReachPanel(CGameObject* object) {
  Land(object->GetName());
  // The object fades from its current opacity to 0 over 0.3 s and is then moved under the play
  // field.
  PlayKeys(object, CAnimationEffector::kOpacity, {{0.0f, object->GetOpacity()}, {0.3f, 0.0f}});
  EraseFlying(object);
  if (CPlayField* field = playField_.Get()) object->AttachTo(field);
  Event("OnObjectReachPanel", object);
  if (!HasTaskObjects() && flights_ == 0) OnAllItemsFound();
}

void RemoveTasksActiveStates(CLevelScreen& level, const std::string& tag) {
  SPlayer* player = CGameManager::GetInstance()->GetCurrPlayer();
  if (!player) return;
  for (const CTask& task : level.GetTasks())
    player->gameState.RemoveStateValue("TaskIsActive", level.GetName() + "(" + task.GetTextSingular() + ")", tag);
}

void LoadLevel(const std::string& name, const std::string& scriptPath) {
  // Called before anything is built.
  CScriptManager::RefuseWhileClosing("load_level");
  auto* level = new CLevelScreen(name, scriptPath);
  CGameManager::GetInstance()->SetCurrentScreen(level);
  // OnLoaded fires only once the level is the current screen.
  CallMemberUnguarded(false, level->GetLuaObject(), "OnLoaded");
}

}  // namespace Tamberin
