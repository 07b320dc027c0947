// A screen that keeps a registry of the game objects placed on it, so scripts and the game's
// screens can create objects on it through the application's factory, find them by name and
// remove or delete them. The registry does not own its objects, and never holds a deleted one.
#pragma once

#include <string>
#include <vector>

#include "gui/CScreenEx.h"

namespace Tamberin {

class CAnimation;
class CGameObjectBase;

class CGameScreen : public CScreenEx {
 public:
  explicit CGameScreen(const std::string& name);
  // Lets go of its objects without deleting them; those it was the screen of forget it.
  ~CGameScreen() override;

  // No duplicate check; the object's screen is not set.
  void RegisterGameObject(CGameObjectBase* object);
  // The first entry of the object; its screen is cleared with its last entry on this screen.
  void UnregisterGameObject(CGameObjectBase* object);
  // The first registered object of that entity name; null when there is none.
  CGameObjectBase* GetObject(const std::string& name) const;
  bool HasObject(const std::string& name) const { return GetObject(name) != nullptr; }
  // Unregisters and detaches the object, which stays alive in the entity manager.
  void RemoveObject(const std::string& name);
  // Unregisters, detaches and destroys the object.
  void DeleteObject(const std::string& name);
  // Made by the application's factory (the angle in degrees), registered with this screen as
  // its screen, and attached to it. Null, with a warning and the animation left to the caller,
  // when there is no factory to make it.
  CGameObjectBase* CreateObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                                float angle, float scaleX, float scaleY);
  const std::vector<CGameObjectBase*>& GetObjects() const { return objects_; }

  // A dying object leaves every screen's registry.
  static void ForgetObject(const CGameObjectBase* object);

 private:
  std::vector<CGameObjectBase*> objects_;
};

}  // namespace Tamberin
