// Decides which screen is current: keeps the screens made current (a screen may be there more
// than once), is their delegate, puts the current one on top of the entity manager's active stack,
// tells the scripts when a screen finishes ("ScreenDidFinish") and falls back to the previous
// screen when the current one is deleted.
#pragma once

#include <vector>

#include "gui/CScreenExDelegate.h"

namespace Tamberin {

class CScreenController : public CScreenExDelegate {
 public:
  CScreenController() = default;
  // Detaches from the screens first, so none of them calls a controller that is gone.
  ~CScreenController();
  CScreenController(const CScreenController&) = delete;
  CScreenController& operator=(const CScreenController&) = delete;

  // Null takes the current screen off the active stack and leaves the screens as they are.
  void SetCurrentScreen(CScreenEx* screen);
  CScreenEx* GetCurrentScreen() const { return current_; }
  // Oldest first; the last one is the top.
  const std::vector<CScreenEx*>& GetScreens() const { return screens_; }

  void ScreenDidFinish(CScreenEx* screen) override;
  void ScreenWillBeDestroyed(CScreenEx* screen) override;
  // No screen calls the controller any more, and the controller forgets them all.
  virtual void ClearScreenDelegates();

 private:
  std::vector<CScreenEx*> screens_;
  CScreenEx* current_ = nullptr;
};

}  // namespace Tamberin
