// The screen the game's screens derive from: a finished state reported once to a delegate, a
// timer for the scripts' delayed actions that runs with the screen, animation entities made on
// the screen, and the listener interfaces through which its buttons and list boxes report. It
// registers itself with the entity manager when it is made.
#pragma once

#include <string>

#include "Tamberin/Core/Timer/Timer.h"
#include "gui/CButtonListener.h"
#include "gui/CListboxListener.h"
#include "gui/CScreenEntity.h"
#include "gui/CScreenExDelegate.h"

namespace Tamberin {

class CAnimExEntity;

class CScreenEx : public CScreenEntity, public CButtonListener, public CListboxListener {
 public:
  explicit CScreenEx(const std::string& name);
  // Finishes when that has not happened yet (only this class's OnFinish runs then), then tells
  // the delegate the screen goes.
  ~CScreenEx() override;

  // The fade, then the timer unless it is paused.
  void Update(float dt) override;
  // OnShow, then ScreenShow.
  void Show() override;
  // Stops the children, finishes, and stops them again.
  void ScreenDestroy() override;
  virtual void OnShow();
  virtual void OnFinish();

  // Call the global Lua functions "ScreenButtonMouseEnter" and "ScreenButtonMouseLeave".
  void OnButtonMouseEnter(const std::string& name) override;
  void OnButtonMouseLeave(const std::string& name) override;

  // Runs once: OnFinish, then the delegate's ScreenDidFinish.
  void Finish();
  bool IsFinished() const { return finished_; }
  Timer& GetTimer() { return timer_; }
  CScreenExDelegate* GetDelegate() const { return delegate_; }
  void SetDelegate(CScreenExDelegate* delegate) { delegate_ = delegate; }

  // Registers the entity (when the manager does not hold it yet) and attaches it to the screen.
  // Throws, naming the call, for an entity another owner holds (a sequence, a button's caption)
  // and for one the manager is deleting (a screen whose script runs from its own deletion).
  void AttachElement(OrrinFramework::CEntity* entity);
  // A registered animation entity on the screen showing the whole texture; the entity owns the
  // animation, and with it a use of the texture.
  CAnimExEntity* CreateAnimation(const std::string& textureName);
  // A registered animation entity on the screen playing its own copy of the catalog's animation.
  CAnimExEntity* CreateAnimationByRef(const std::string& animationName);

 private:
  bool finished_ = false;
  Timer timer_;
  CScreenExDelegate* delegate_ = nullptr;
};

// A registered screen with an empty name.
CScreenEx* CreateScreen();

}  // namespace Tamberin
