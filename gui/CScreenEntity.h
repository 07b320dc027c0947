// The root entity of one page of the game: a GUI control that fades in and out, hides and pauses
// itself (or destroys itself) once a fade-out ends, knows whether it is the top of the entity
// manager's active stack, and pauses the movies among its children together with itself.
#pragma once

#include <string>

#include "gui/CGUIControl.h"

namespace Tamberin {

class CScreenEntity : public OrrinFramework::CGUIControl {
 public:
  explicit CScreenEntity(const std::string& name);

  // The fade; the mouse is left to the screen's controls.
  void Update(float dt) override;
  // Pause and resume the screen and its direct movie children; other children keep their flags.
  void Stop() override;
  void Go() override;
  void Activate() override;
  void Deactivate() override;

  // Fades out and destroys; every direct child is stopped.
  virtual void ScreenDestroy();
  virtual void ButtonPress(const std::string& name);
  // The top of the active stack (the entity's own update flag is CEntity::IsActive).
  virtual bool IsActive() const;

  // Fades in, unhidden and unpaused at once; every direct child goes on.
  void ScreenShow();
  // Fades out, then hides and pauses; every direct child is stopped.
  void ScreenHide();
  float GetFadeSpeedMultiplier() const { return fadeSpeedMultiplier_; }
  void SetFadeSpeedMultiplier(float multiplier) { fadeSpeedMultiplier_ = multiplier; }
  bool IsDestroy() const { return destroyWhenHidden_; }
  bool IsFadingIn() const { return fadingIn_; }
  bool IsFadingOut() const { return fadingOut_; }

 protected:
  void StopChildren();

 private:
  bool fadingOut_ = false;
  bool fadingIn_ = false;
  bool destroyWhenHidden_ = false;
  bool activeScreen_ = false;
  float fadeSpeedMultiplier_ = 1.0f;
};

}  // namespace Tamberin
