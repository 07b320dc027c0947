// What a screen tells the one that keeps it current (the screen controller): that it finished,
// and that it is about to be deleted.
#pragma once

namespace Tamberin {

class CScreenEx;

class CScreenExDelegate {
 public:
  virtual void OnScreenEvent(CScreenEx* /*screen*/) {}
  // Once per screen: at its Finish, its ScreenDestroy or its deletion, whichever comes first.
  virtual void ScreenDidFinish(CScreenEx* /*screen*/) {}
  // From the screen's destructor.
  virtual void ScreenWillBeDestroyed(CScreenEx* /*screen*/) {}

 protected:
  // Delegates are never deleted through this interface.
  ~CScreenExDelegate() = default;
};

}  // namespace Tamberin
