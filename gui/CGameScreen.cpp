/*
 * Keeps, for each game screen, a list of non-owned game-object pointers. Scripts fill the list
 * through CreateObject or RegisterGameObject and search it by name. Every screen is also kept in a
 * global list, so the death hook set by the constructor can strip a dying object from all of them.
 * Removing and deleting an object both unregister it first, then detach it, and deleting then
 * destroys it.
 */
#include "gui/CGameScreen.h"

#include <algorithm>

#include "Tamberin/Core/App/CApplication.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "scene/CGameObjectBase.h"

namespace Tamberin {

namespace {

std::vector<CGameScreen*>& Screens() {
  static std::vector<CGameScreen*> screens;
  return screens;
}

}  // namespace

CGameScreen::CGameScreen(const std::string& name) : CScreenEx(name) {
  Screens().push_back(this);
  // Objects are registered on screens only: from the first one on, every dying object must
  // leave them, on every screen, as a script may have registered it anywhere.
  CGameObjectBase::SetDeathHook(&CGameScreen::ForgetObject);
}

CGameScreen::~CGameScreen() {
  Screens().erase(std::find(Screens().begin(), Screens().end(), this));
  // Each object is popped before it is touched, and its screen is cleared only while it still
  // names this screen; nothing is deleted.
  while (!objects_.empty()) {
    CGameObjectBase* object = objects_.back();
    objects_.pop_back();
    if (object->GetScreen() == this) object->SetScreen(nullptr);
  }
}

void CGameScreen::ForgetObject(const CGameObjectBase* object) {
  for (CGameScreen* screen : Screens()) {
    // Erases every entry of the object, duplicates included, since registration allows them.
    std::vector<CGameObjectBase*>& objects = screen->objects_;
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
  }
}

void CGameScreen::RegisterGameObject(CGameObjectBase* object) {
  if (object) objects_.push_back(object);
}

void CGameScreen::UnregisterGameObject(CGameObjectBase* object) {
  const auto it = std::find(objects_.begin(), objects_.end(), object);
  if (it == objects_.end()) return;
  objects_.erase(it);
  // With duplicate entries, the screen stays set until the last entry goes, so two registrations
  // need two calls.
  if (object->GetScreen() == this && std::find(objects_.begin(), objects_.end(), object) == objects_.end())
    object->SetScreen(nullptr);
}

CGameObjectBase* CGameScreen::GetObject(const std::string& name) const {
  for (CGameObjectBase* object : objects_)
    if (object->GetName() == name) return object;
  return nullptr;
}

void CGameScreen::RemoveObject(const std::string& name) {
  if (CGameObjectBase* object = GetObject(name)) {
    UnregisterGameObject(object);
    object->Detach();
  }
}

void CGameScreen::DeleteObject(const std::string& name) {
  if (CGameObjectBase* object = GetObject(name)) {
    UnregisterGameObject(object);
    object->Detach();
    object->Destroy();
  }
}

CGameObjectBase* CGameScreen::CreateObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                                           float angle, float scaleX, float scaleY) {
  // The factory is reached through the application, so an engine of any other type gives no
  // factory and therefore no object.
  auto* application = dynamic_cast<CApplication*>(GetEngine());
  const std::shared_ptr<CFactoryBase> factory = application ? application->GetFactory() : nullptr;
  CGameObjectBase* object =
      factory ? factory->CreateGameObject(name, animation, x, y, z, FactoryRadians(angle), scaleX, scaleY) : nullptr;
  if (!object) {
    CGameLog::Instance().Warning("CreateObject: no game-object factory to make \"" + name + "\"");
    return nullptr;
  }
  // Unlike RegisterGameObject, this also makes this screen the object's screen and owner.
  objects_.push_back(object);
  object->SetScreen(this);
  object->SetOwner(this);
  object->AttachTo(this);
  return object;
}

}  // namespace Tamberin
