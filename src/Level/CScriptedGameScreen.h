// A game screen whose behaviour is a Lua class: it runs its script file, makes one object of the
// class for itself, and forwards its updates, the mouse over its game objects, its buttons, its
// focus and its end to that object as member calls. Menus and the level's inventory are made so.
#pragma once

#include <memory>
#include <set>
#include <string>

#include <luabind/object.hpp>

#include "Tamberin/Core/Script/CLuaObjectHolder.h"
#include "gui/CGameScreen.h"
#include "src/Level/CWatchedPointer.h"

namespace Tamberin {

class CScriptedGameScreen : public CGameScreen {
 public:
  // Runs the file, then calls the global class (class name, this screen) for the screen's object;
  // when that fails the screen has no object and its events are skipped.
  CScriptedGameScreen(const std::string& scriptFile, const std::string& className);
  // "OnBeforeDestroy", then the object is dropped and Lua collects twice.
  ~CScriptedGameScreen() override;

  void Update(float dt) override;
  void Render() override;
  void Activate() override;
  void Deactivate() override;
  // Plays "Menu_button_click", then "OnButtonPress".
  void ButtonPress(const std::string& name) override;
  void OnButtonDown(const std::string& name) override;
  void OnButtonUp(const std::string& name) override;
  void OnButtonMouseEnter(const std::string& name) override;
  void OnButtonMouseLeave(const std::string& name) override;

  CGameObjectBase* GetObjectUnderMouse() const { return objectUnderMouse_.Get(); }
  void IgnoreOnTestPoint(const std::string& name) { ignored_.insert(name); }
  const std::string& GetScriptFileName() const { return scriptFile_; }
  const std::string& GetScreenClassName() const { return className_; }
  luabind::object GetAssociatedLuaObject() const;

 private:
  template <class... Args>
  void Event(const char* name, const Args&... arguments);
  void TrackMouse();

  std::string scriptFile_;
  std::string className_;
  std::unique_ptr<CLuaObjectHolder> luaObject_;
  CWatchedPointer<CGameObjectBase> objectUnderMouse_;
  float mouseX_ = 0.0f;
  float mouseY_ = 0.0f;
  std::set<std::string> ignored_;
};

CScriptedGameScreen* CreateScriptedScreen(const std::string& scriptFile, const std::string& className);

}  // namespace Tamberin
