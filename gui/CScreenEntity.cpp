/*
 * Runs a screen's fade in Update, driven by the flags that ScreenShow, ScreenHide and
 * ScreenDestroy set. Each frame moves the opacity by multiplier times dt until it reaches 1 or 0.
 * The end of a fade-out hides the screen and then destroys or pauses it. Stop and Go carry pausing
 * to the movie children only, while ScreenShow and ScreenHide start or stop every direct child.
 */
#include "gui/CScreenEntity.h"

#include "scene/CMovieEntity.h"

namespace Tamberin {

namespace {

// By index, re-reading the size: a child's Stop or Go may reach Lua, which may attach or detach.
template <class F>
void ForEachChild(const OrrinFramework::CEntity& parent, F&& step) {
  // Children added during the loop are visited too.
  for (size_t i = 0; i < parent.GetChildren().size(); ++i) step(parent.GetChildren()[i]);
}

}  // namespace

CScreenEntity::CScreenEntity(const std::string& name) { SetName(name); }

void CScreenEntity::Update(float dt) {
  // The composed opacity goes back in as the own one, so a parent's factor enters it.
  float opacity = GetScrOpacity();
  if (fadingIn_) {
    // With multiplier 1 and dt 0.25, a fade from 0 takes four frames. The value handed to
    // SetOpacity may pass 1, as in 0.9+0.25 = 1.15.
    opacity += fadeSpeedMultiplier_ * dt;
    SetOpacity(opacity);
    if (opacity >= 1.0f) fadingIn_ = false;
  }
  // The show, hide and destroy calls each clear the other flag, so through them only one fade runs
  // at a time.
  if (fadingOut_) {
    opacity -= dt * fadeSpeedMultiplier_;
    SetOpacity(opacity);
    if (opacity <= 0.0f) {
      fadingOut_ = false;
      // The base Stop is called by name, so this path does not stop the movie children. ScreenHide
      // and ScreenDestroy have already stopped every child.
      CEntity::Hide();
      if (destroyWhenHidden_)
        Destroy();
      else
        CEntity::Stop();
    }
  }
}

void CScreenEntity::Stop() {
  CEntity::Stop();
  ForEachChild(*this, [](CEntity* child) {
    if (auto* movie = dynamic_cast<OrrinFramework::CMovieEntity*>(child)) movie->Stop();
  });
}

void CScreenEntity::Go() {
  CEntity::Go();
  ForEachChild(*this, [](CEntity* child) {
    if (auto* movie = dynamic_cast<OrrinFramework::CMovieEntity*>(child)) movie->Go();
  });
}

// These only set the flag IsActive reads; the base Activate and Deactivate are not called.
void CScreenEntity::Activate() { activeScreen_ = true; }
void CScreenEntity::Deactivate() { activeScreen_ = false; }

void CScreenEntity::ScreenDestroy() {
  destroyWhenHidden_ = true;
  fadingOut_ = true;
  fadingIn_ = false;
  StopChildren();
}

void CScreenEntity::ButtonPress(const std::string&) {}

bool CScreenEntity::IsActive() const { return activeScreen_; }

void CScreenEntity::ScreenShow() {
  fadingIn_ = true;
  fadingOut_ = false;
  CEntity::Show();
  // The screen itself is unpaused through the base Go. Each child's virtual Go then also covers
  // the movies.
  CEntity::Go();
  ForEachChild(*this, [](CEntity* child) { child->Go(); });
}

void CScreenEntity::ScreenHide() {
  fadingOut_ = true;
  fadingIn_ = false;
  StopChildren();
}

void CScreenEntity::StopChildren() {
  ForEachChild(*this, [](CEntity* child) { child->Stop(); });
}

}  // namespace Tamberin
