/*
 * Drives the timed page. Each Update runs the base screen, then finishes on the end of the closing
 * fade, on a key, or when the duration runs out, through End. End either finishes at once or hides
 * the screen and schedules Finish after kFinishDelay.
 */
#include "src/Screens/CMovieScreen.h"

#include "Tamberin/Core/App/CEngine.h"

namespace Tamberin {

namespace {

velaResourceCatalog* Catalog(const OrrinFramework::CEntity& entity) {
  OrrinFramework::CEngine* engine = entity.GetEngine();
  return engine ? engine->GetResourceCatalog() : nullptr;
}

}  // namespace

CMovieScreen::CMovieScreen(const std::string& name) : CScreenEx(name) {
  SetZ(-1.0f);
  SetOpacity(0.0f);
  SetLayer(1.0f);
  ScreenShow();
}

CMovieScreen::~CMovieScreen() = default;

void CMovieScreen::Update(float dt) {
  CScreenEx::Update(dt);
  // A fade-out faster than the finish delay ends by pausing the screen, and with it the timer
  // that holds the finish: so the end of that fade finishes the screen.
  if (endFadeStarted_ && !IsFadingOut()) Finish();
  OrrinFramework::CEngine* engine = GetEngine();
  if (terminatesOnAnyKey_ && engine && engine->GetVela()->Input_LastKey() != 0) Finish();
  duration_ -= dt;
  // The duration starts at 0, so a page with no SetDuration ends on its first Update.
  if (duration_ <= 0.0f) End();
}

void CMovieScreen::End() {
  if (!fadesOutOnEnd_) {
    Finish();
    return;
  }
  ScreenHide();
  endFadeStarted_ = true;
  const std::string label =
      std::string(__FILE__) + "(" + std::to_string(__LINE__) + ") " + __PRETTY_FUNCTION__ + ": ";
  GetTimer().Add([this] { Finish(); }, kFinishDelay, label, false, 0.0f, -1.0f, false);
}

void CMovieScreen::OnShow() {
  if (OrrinFramework::CEngine* engine = GetEngine()) engine->SetCustomCursorOn(false);
}

void CMovieScreen::OnFinish() {
  Destroy();
  OrrinFramework::CEntity::Hide();
}

bool CMovieScreen::Precache(int group) {
  velaResourceCatalog* catalog = Catalog(*this);
  // Having no engine catalog counts as success.
  return !catalog || catalog->LoadGroup(group);
}

void CMovieScreen::Purge(int group) {
  // Without a catalog nothing is freed.
  if (velaResourceCatalog* catalog = Catalog(*this)) catalog->FreeGroup(group);
}

CMovieScreen* CreateMovieScreen(const std::string& name) { return new CMovieScreen(name); }

}  // namespace Tamberin
