/*
 * Forwards the screen's life to its Lua object. Each frame, Update runs the base update, then the
 * script's OnUpdate, then TrackMouse, which picks the object under the mouse again and raises
 * leave and enter. A left-button press or release over that object then becomes OnObjectMouseDown
 * or OnObjectMouseUp. Every event passes through Event, so a screen without a Lua object stays
 * silent.
 */
#include "src/Level/CScriptedGameScreen.h"

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Audio/CAudioManager.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "platform/VirtualKeys.h"
#include "src/Level/ObjectHitTest.h"
#include "src/Level/ScriptEvents.h"

namespace Tamberin {

namespace {

// A missing collectgarbage global is skipped, and a failing one is reported rather than thrown.
void CollectGarbage() { CallGlobal("collectgarbage", "collect"); }

}  // namespace

CScriptedGameScreen::CScriptedGameScreen(const std::string& scriptFile, const std::string& className)
    : CGameScreen(className), scriptFile_(scriptFile), className_(className) {
  // Must run first: it defines the global class that the next line calls.
  CScriptManager::Instance()->DoFile(scriptFile_);
  luaObject_ = std::make_unique<CLuaObjectHolder>(CallGlobalForResult(className_, className_, this));
}

CScriptedGameScreen::~CScriptedGameScreen() {
  // Sent while luaObject_ is still set; after the reset, Event would skip it.
  Event("OnBeforeDestroy");
  luaObject_.reset();
  CollectGarbage();
  // A second cycle frees what the first only finalised.
  CollectGarbage();
}

template <class... Args>
void CScriptedGameScreen::Event(const char* name, const Args&... arguments) {
  if (luaObject_) CallMember(luaObject_->Get(), name, arguments...);
}

luabind::object CScriptedGameScreen::GetAssociatedLuaObject() const {
  return luaObject_ ? luaObject_->Get() : luabind::object();
}

void CScriptedGameScreen::Update(float dt) {
  CScreenEx::Update(dt);
  Event("OnUpdate", dt);
  TrackMouse();
  CGameObjectBase* object = objectUnderMouse_.Get();
  if (!object || !GetEngine()) return;
  VELA* vela = GetEngine()->GetVela();
  // A press wins: a press and a release in one frame give only OnObjectMouseDown.
  if (vela->Input_KeyPressed(platform::VK_LBUTTON))
    Event("OnObjectMouseDown", object);
  else if (vela->Input_KeyReleased(platform::VK_LBUTTON))
    Event("OnObjectMouseUp", object);
}

// Only a moving mouse looks again: an object moving under a still mouse is not noticed.
void CScriptedGameScreen::TrackMouse() {
  if (!GetEngine()) return;
  float x = 0.0f, y = 0.0f;
  GetEngine()->GetVela()->Input_ReadMouse(&x, &y);
  if (x == mouseX_ && y == mouseY_) return;
  CGameObjectBase* previous = objectUnderMouse_.Get();
  CGameObjectBase* current = TopObjectAt(GetObjects(), ignored_, velaVector(x, y));
  // Set before the events, so the leave handler already sees the new pick.
  objectUnderMouse_ = current;
  if (previous != current) {
    if (previous) Event("OnObjectMouseLeave", previous);
    // If the leave handler deleted or unregistered current, StillUnderMouse clears the pick and no
    // enter fires.
    if (current && StillUnderMouse(objectUnderMouse_, *this, current)) Event("OnObjectMouseEnter", current);
  }
  // Stored even when a handler changed the pick, so a mouse that has not moved next frame keeps
  // that pick.
  mouseX_ = x;
  mouseY_ = y;
}

void CScriptedGameScreen::Render() {}

void CScriptedGameScreen::Activate() {
  CGameScreen::Activate();
  Event("OnGainFocus");
}

void CScriptedGameScreen::Deactivate() {
  CGameScreen::Deactivate();
  Event("OnLostFocus");
}

void CScriptedGameScreen::ButtonPress(const std::string& name) {
  if (GetEngine() && GetEngine()->GetAudioManager()) GetEngine()->GetAudioManager()->PlaySound("Menu_button_click", false);
  Event("OnButtonPress", name);
}

void CScriptedGameScreen::OnButtonDown(const std::string& name) { ButtonPress(name); }
void CScriptedGameScreen::OnButtonUp(const std::string& name) { Event("OnButtonDepress", name); }
void CScriptedGameScreen::OnButtonMouseEnter(const std::string& name) { Event("OnButtonMouseEnter", name); }
void CScriptedGameScreen::OnButtonMouseLeave(const std::string& name) { Event("OnButtonMouseLeave", name); }

CScriptedGameScreen* CreateScriptedScreen(const std::string& scriptFile, const std::string& className) {
  return new CScriptedGameScreen(scriptFile, className);
}

}  // namespace Tamberin
