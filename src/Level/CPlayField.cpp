/*
 * The level's play area keeps its game objects in a list and by name as watched pointers, so
 * destroyed ones read as null. Each tick it finds the top object under the mouse unless the panel
 * or the inventory blocks it, and sends enter, leave, move, down, up and tool events to methods of
 * the level's Lua object. Found task objects go to the level and then leave the field. Hints pick
 * a visible task object at random and ask the global Lua function "PlayHintComposition" to draw.
 * The newest field is published as the global "play_field".
 */
#include "src/Level/CPlayField.h"

#include <algorithm>

#include "Tamberin/Core/App/CApplication.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Script/CConsole.h"
#include "platform/VirtualKeys.h"
#include "scene/CSoundEntity.h"
#include "scene/EntityManager.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Level/CLevelScreen.h"
#include "src/Level/CPanel.h"
#include "src/Level/CScriptedGameScreen.h"
#include "src/Level/Hint.h"
#include "src/Level/ObjectHitTest.h"
#include "src/Level/ScriptEvents.h"
#include "src/Level/ZoneOverlay.h"

namespace Tamberin {

// When true, every enter logs the object's name to the console.
bool CPlayField::trackObjectUnderMouse_ = false;
// The last field constructed. The destructor clears "play_field" only if it is still this field,
// so an older field's destruction keeps a newer field's global.
CPlayField* CPlayField::published_ = nullptr;

// Element 0 of hintTextures_ is the texture passed to every hint composition.
CPlayField::CPlayField(CLevelScreen* level) : level_(level), hintTextures_{kHintTexture} {
  if (OrrinFramework::EntityManager* manager = GetManager()) manager->Add(this);
  published_ = this;
  CScriptManager::Instance()->SetGlobal("play_field", this);
  // The hint child sits at z 120, above the objects attached to the field.
  auto* hint = new Hint();
  hint->AttachTo(this);
  hint->SetZ(120.0f);
  if (OrrinFramework::EntityManager* manager = GetManager()) manager->Add(hint);
  hint_ = hint;
}

CPlayField::~CPlayField() {
  // Players are saved by every field destruction, published or not.
  CGameManager::GetInstance()->SavePlayers();
  if (published_ == this) {
    published_ = nullptr;
    CScriptManager::Instance()->SetGlobal("play_field", luabind::nil);
  }
}

template <class... Args>
void CPlayField::Event(const char* name, const Args&... arguments) {
  // Once the level is gone, events are dropped without a call.
  if (CLevelScreen* level = level_.Get()) CallMember(level->GetLuaObject(), name, arguments...);
}

void CPlayField::Update(float dt) {
  // The mouse look comes first, so cursor-over and click handling use this tick's object. Cheat
  // keys run before clicks, and timer_ advances last.
  UpdateObjectUnderMouse();
  if (CGameObject* object = objectUnderMouse_.Get()) Event("OnUpdateCursorOverObject", object);
  Event("OnUpdate", dt);
  if (CGameManager::GetInstance()->AreCheatsEnabled()) DebugKeys();
  if (GetEngine()) {
    VELA* vela = GetEngine()->GetVela();
    if (vela->Input_KeyPressed(platform::VK_LBUTTON)) OnMouseButton(true);
    if (vela->Input_KeyReleased(platform::VK_LBUTTON)) OnMouseButton(false);
  }
  if (!timer_.IsPaused()) timer_.Update(dt);
}

void CPlayField::Render() {}

void CPlayField::Stop() {
  CEntity::Stop();
  // Only direct children are reached; sounds nested deeper are not stopped.
  for (CEntity* child : GetChildren())
    if (auto* sound = dynamic_cast<OrrinFramework::CSoundEntity*>(child)) sound->Stop();
}

void CPlayField::Go() {
  CEntity::Go();
  for (CEntity* child : GetChildren())
    if (auto* sound = dynamic_cast<OrrinFramework::CSoundEntity*>(child)) sound->Go();
}

void CPlayField::Activate() {}
void CPlayField::Deactivate() {}

std::vector<CGameObject*> CPlayField::GetObjects() const {
  // Returns a copy that holds only live objects, so handlers that change objects_ during a loop
  // over it do not disturb that loop.
  std::vector<CGameObject*> live;
  for (const auto& object : objects_)
    if (CGameObject* entity = object.Get()) live.push_back(entity);
  return live;
}

CGameObject* CPlayField::CreateObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                                      float angle, float scaleX, float scaleY) {
  // A duplicate name returns the existing object; the animation, position and other arguments are
  // ignored.
  if (CGameObject* existing = GetObject(name)) {
    CGameLog::Instance().Warning(
        "Trying to create object with dublicating name, \t\t\t\t\treference to existing object returned instead - " +
        name);
    return existing;
  }
  auto* application = dynamic_cast<CApplication*>(GetEngine());
  const std::shared_ptr<CFactoryBase> factory = application ? application->GetFactory() : nullptr;
  // An engine that is not a CApplication, or one without a factory, yields the warning below and
  // null.
  CGameObjectBase* made =
      factory ? factory->CreateGameObject(name, animation, x, y, z, FactoryRadians(angle), scaleX, scaleY) : nullptr;
  auto* object = dynamic_cast<CGameObject*>(made);
  if (!object) {
    // A product that is not a CGameObject is destroyed rather than left outside the field.
    if (made) made->Destroy();
    CGameLog::Instance().Warning("CreateObject: no game-object factory to make \"" + name + "\"");
    return nullptr;
  }
  if (CLevelScreen* level = level_.Get()) level->RegisterGameObject(object);
  object->AttachTo(this);
  objects_.emplace_back(object);
  // An expired entry under the same name gets overwritten here, while its expired list entry stays
  // until a Remove clears the expired ones.
  objectsByName_[name] = object;
  return object;
}

CGameObject* CPlayField::GetObject(const std::string& name) const {
  const auto it = objectsByName_.find(name);
  return it == objectsByName_.end() ? nullptr : it->second.Get();
}

void CPlayField::RemoveObject(const std::string& name) {
  const auto it = objectsByName_.find(name);
  if (it == objectsByName_.end()) return;
  const CWatchedPointer<CGameObject> object = it->second;  // a copy: the entry may go meanwhile
  Remove(name, object);
}

// The leave may remove, find or replace the object itself: the name is looked up again after it.
// The object stops being under the mouse before its leave fires, so a removal inside the handler
// fires none of its own.
void CPlayField::Remove(const std::string& name, const CWatchedPointer<CGameObject>& watched) {
  CGameObject* object = watched.Get();
  if (object && object == objectUnderMouse_.Get()) {
    objectUnderMouse_ = nullptr;
    Event("OnObjectMouseLeave", object);
    object = watched.Get();
    if (object && object == objectUnderMouse_.Get()) objectUnderMouse_ = nullptr;
  }
  const auto it = objectsByName_.find(name);
  // If a handler removed the name or gave it to another object, the replacement stays and nothing
  // more is done.
  if (it == objectsByName_.end() || it->second.Get() != object) return;
  // A deleted object reaches this point as null, and only its expired entries are dropped.
  if (object) {
    if (CLevelScreen* level = level_.Get()) level->UnregisterGameObject(object);
    object->Detach();
  }
  // A deleted object's entries are the expired ones.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](const CWatchedPointer<CGameObject>& entry) { return entry.Get() == object; }),
                 objects_.end());
  objectsByName_.erase(it);
}

void CPlayField::DeleteObject(const std::string& name) {
  // Watched before the removal, because the leave fired by the removal may already destroy the
  // object.
  const CWatchedPointer<CGameObject> object = GetObject(name);
  RemoveObject(name);
  if (CGameObject* entity = object.Get()) entity->Destroy();
}

CGameObject* CPlayField::FindObjectByPos(const velaVector& position) const {
  return TopObjectAt(GetObjects(), ignored_, position);
}

// Gives -1 with no objects, and otherwise the highest screen z even if that is lower. For example,
// z values -5 and -3 give -3.
float CPlayField::GetMaxObjectZ() const {
  float top = -1.0f;
  bool any = false;
  for (CGameObject* object : GetObjects()) {
    if (!any || object->GetScrZ() > top) top = object->GetScrZ();
    any = true;
  }
  return top;
}

void CPlayField::OnObjectFound(CGameObject* found) {
  if (!found) return;
  const CWatchedPointer<CGameObject> object = found;
  Event("OnObjectMouseLeave", found);
  Event("OnObjectFound", found);
  // If the handlers destroyed the object, the level is not told.
  if (!object.Get()) return;
  const std::string name = object->GetName();
  // Anything else the script calls found stays where it is.
  CLevelScreen* level = level_.Get();
  if (!level || !level->IsTaskObject(name)) return;
  // The handlers may have taken the object out of the field already, or put another of its name
  // in: only the object itself leaves.
  try {
    level->OnObjectFound(object.Get());
  } catch (...) {
    // The script that called hears of its failure; the object is on its way all the same.
    Remove(name, object);
    throw;
  }
  Remove(name, object);
}

void CPlayField::UpdateObjectUnderMouse() {
  float x = 0.0f, y = 0.0f;
  if (GetEngine()) GetEngine()->GetVela()->Input_ReadMouse(&x, &y);
  // Sent every tick with the last and new position, even when the mouse did not move. Without an
  // engine the mouse reads as (0,0).
  Event("OnMouseMove", velaVector(mouseX_, mouseY_), velaVector(x, y));
  CGameObject* previous = objectUnderMouse_.Get();
  CGameObject* current = nullptr;
  CLevelScreen* level = level_.Get();
  CPanel* panel = level ? level->GetPanel() : nullptr;
  CScriptedGameScreen* inventory = level ? level->GetInventory() : nullptr;
  CGameObjectBase* overInventory = inventory && inventory->IsRunning() ? inventory->GetObjectUnderMouse() : nullptr;
  // The panel's objects, the held tool's icon and, with no tool held, any inventory icon block.
  const bool blocked = (panel && panel->IsRunning() && panel->GetObjectUnderMouse()) ||
                       (overInventory && (overInventory->GetName() == tool_ || tool_.empty()));
  if (!blocked) current = FindObjectByPos(velaVector(x, y));
  objectUnderMouse_ = current;
  if (previous != current) {
    if (previous) Event("OnObjectMouseLeave", previous);
    // The leave may have removed the new object (or looked again): then there is nothing to enter.
    if (current && objectUnderMouse_.Get() == current) EnteredObject(current);
  }
  mouseX_ = x;
  mouseY_ = y;
}

void CPlayField::EnteredObject(CGameObject* object) {
  // Built before the event because the enter handler may destroy the object.
  const std::string line = "Obj under mouse:" + object->GetName();
  Event("OnObjectMouseEnter", object);
  if (trackObjectUnderMouse_) ConsoleLog(line);
}

void CPlayField::OnMouseButton(bool down) {
  CGameObject* object = objectUnderMouse_.Get();
  if (!down) {
    // The up event goes out even when nothing is under the mouse.
    Event("OnObjectMouseUp", object);
    return;
  }
  // Copied before the hint click, whose handling may change tool_.
  const std::string tool = tool_;
  if (!object) {
    // A press over empty space applies an empty tool name, whether or not a tool is held.
    Event("OnToolApply", std::string());
    return;
  }
  if (object == hintTarget_.Get() && hint_.Get()) hint_->OnTargetClicked();
  // A held tool is applied even while the field is paused. A plain mouse-down is not sent while it
  // is paused.
  if (!tool.empty())
    Event("OnToolApply", tool, object);
  else if (!IsPaused())
    Event("OnObjectMouseDown", object);
}

// The inventory's icon for a tool; null (and the steps needing it skipped) when it has none.
CGameObject* CPlayField::ToolObject(const std::string& name) {
  CLevelScreen* level = level_.Get();
  CScriptedGameScreen* inventory = level ? level->GetInventory() : nullptr;
  if (!inventory) return nullptr;
  // Asks the inventory's Lua object through "GetToolObject".
  return ToPointer<CGameObject>(CallMemberForResult(inventory->GetAssociatedLuaObject(), "GetToolObject", name));
}

void CPlayField::SetTool(const std::string& name) {
  // Setting the same tool again lowers it and raises it back, so the layer is unchanged, but it is
  // attached again and "OnSetTool" fires again. An empty name only lowers the old icon, with no
  // event.
  if (!tool_.empty())
    if (CGameObject* held = ToolObject(tool_)) held->SetLayer(held->GetLayer() - 1.0f);
  if (!name.empty())
    if (CGameObject* next = ToolObject(name)) {
      next->SetClippingRect(0.0f, 0.0f, 1024.0f, 768.0f);
      next->SetLayer(next->GetLayer() + 1.0f);
    }
  tool_ = name;
  if (name.empty()) return;
  if (CGameObject* next = ToolObject(name)) next->AttachTo(this);
  Event("OnSetTool", name);
}

void CPlayField::OnToolFound(const std::string& name, CGameObject* first, CGameObject* second) {
  if (CLevelScreen* level = level_.Get(); level && level->GetInventory())
    CallMember(level->GetInventory()->GetAssociatedLuaObject(), "AddTool", name, first, second);
  Event("OnToolFound", first);
}

bool CPlayField::PlayHintComposition() {
  std::vector<std::pair<std::string, CWatchedPointer<CGameObject>>> found;
  for (CGameObject* object : GetObjects()) {
    const CLevelScreen* level = level_.Get();
    // Only task objects that are visible and have a screen opacity above 0 become candidates.
    if (!level || !level->IsTaskObject(object->GetName()) || object->GetScrOpacity() <= 0.0f || !object->IsVisible())
      continue;
    found.emplace_back(object->GetName(), object);
    CGameLog::Instance().Debug("obj->GetName() = " + object->GetName());
  }
  std::vector<std::string> extra;
  {
    CScriptManager* host = CScriptManager::Instance();
    luabind::object list;
    // The empty Lua table is made inside Protected. "GetAdditionalHintObjects" fills it, and a
    // table that fails to convert counts as empty.
    host->Protected([&](lua_State* L) { list = luabind::object(L, std::vector<std::string>()); });
    if (list.is_valid() && host->CallField(luabind::globals(host->GetState()), "GetAdditionalHintObjects", list))
      extra = luabind::object_cast_nothrow<std::vector<std::string>>(list).value_or(std::vector<std::string>());
  }
  // The script may have removed candidates meanwhile.
  std::vector<CGameObject*> candidates;
  for (const auto& [name, object] : found)
    if (object.Get() && GetObject(name) == object.Get()) candidates.push_back(object.Get());
  // Extra names are never picked while a task object remains. For example, task objects A and B
  // with extras {B, C} leave {A}. If only B remained, the existing objects among B and C are the
  // candidates.
  if (!extra.empty()) {
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](CGameObject* object) {
                                      return std::find(extra.begin(), extra.end(), object->GetName()) != extra.end();
                                    }),
                     candidates.end());
  }
  if (candidates.empty())
    for (const std::string& name : extra)
      if (CGameObject* object = GetObject(name)) candidates.push_back(object);
  if (candidates.empty()) return false;
  CGameObject* target = candidates.front();
  if (candidates.size() > 1) {
    VELA* vela = GetEngine()->GetVela();
    // Hitting the previous hint target removes it and picks again, so with two candidates the
    // other one is chosen. A single candidate may repeat.
    size_t pick = size_t(vela->Random_NextInt(0, int(candidates.size()) - 1));
    if (candidates[pick] == hintTarget_.Get()) {
      candidates.erase(candidates.begin() + std::ptrdiff_t(pick));
      pick = size_t(vela->Random_NextInt(0, int(candidates.size()) - 1));
    }
    target = candidates[pick];
  }
  hintTarget_ = target;
  // One z above the target, so the composition draws over it.
  const float x = target->GetScrX(), y = target->GetScrY(), z = target->GetScrZ() + 1.0f;
  // The global is called twice at the same place, with scales 0.5 and then 0.8.
  for (float scale : {0.5f, 0.8f}) CallGlobal("PlayHintComposition", x, y, z, scale, hintTextures_[0]);
  return true;
}

CGameObject* CPlayField::FirstTaskObject() const {
  const CLevelScreen* level = level_.Get();
  if (!level) return nullptr;
  for (CGameObject* object : GetObjects())
    if (level->IsTaskObject(object->GetName())) return object;
  return nullptr;
}

void CPlayField::DebugKeys() {
  if (!GetEngine()) return;
  VELA* vela = GetEngine()->GetVela();
  const bool control = vela->Input_GetKeyState(platform::VK_CONTROL);
  if (vela->Input_KeyPressed(platform::VK_TAB)) ToggleOverlay();
  // The Ctrl combinations act once per press, while Space and H act on every tick they are held.
  if (control && vela->Input_KeyPressed('H')) PlayHintComposition();
  SPlayer* player = CGameManager::GetInstance()->GetCurrPlayer();
  if (control && vela->Input_KeyPressed('K') && player)
    player->gameState.SetState("CollectorsEditionOpened", "true");
  if (control && vela->Input_KeyPressed('L') && player)
    player->gameState.SetState("CollectorsEditionCompleted", "false", "CE");
  if (vela->Input_GetKeyState(platform::VK_SPACE))
    if (CGameObject* object = FirstTaskObject()) Event("OnObjectMouseDown", object);
  if (vela->Input_GetKeyState('H'))
    if (CLevelScreen* level = level_.Get(); level && level->GetPanel()) level->GetPanel()->SetDelayTimer(0.0f);
}

void CPlayField::ToggleOverlay() {
  // The zone look applies only while the console is hidden. A look with blend -1 keeps the
  // animation's blend mode.
  const bool zones = !CConsole::Instance()->IsVisible();
  const CLevelScreen* level = level_.Get();
  for (CGameObject* object : GetObjects()) {
    CAnimation* animation = object->GetAnimation();
    const SOverlayLook look =
        OverlayLook(object->GetName(), level && level->IsTaskObject(object->GetName()), !overlayShown_, zones);
    if (!animation || !look.changes) continue;
    if (look.blend != -1) animation->SetBlendMode(look.blend);
    animation->SetVertexColor(look.color, -1);
  }
  // The flag flips even when no object's look changed.
  overlayShown_ = !overlayShown_;
}

void IgnoreTaskObjectsOnTestPoint(CPlayField& field, const CTask& task) {
  // Adds every object name of the task to the field's hit-test ignore set; the function below
  // takes them out again.
  for (const std::string& name : task.GetObjects()) field.IgnoreOnTestPoint(name);
}

void DoNotIgnoreTaskObjectsOnTestPoint(CPlayField& field, const CTask& task) {
  for (const std::string& name : task.GetObjects()) field.DoNotIgnoreOnTestPoint(name);
}

}  // namespace Tamberin
