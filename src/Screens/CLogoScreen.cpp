/*
 * Sets up the logo page on top of the movie screen: OnShow adds the opacity curve, and the two
 * setters create picture children placed at the centre or where the script says.
 */
#include "src/Screens/CLogoScreen.h"

#include "engine/Drawing/velaAnimation.h"
#include "scene/CAnimExEntity.h"
#include "scene/CAutoRegisterAnimationEffector.h"

namespace Tamberin {

namespace {

constexpr float kScreenWidth = 1024.0f;

}  // namespace

CLogoScreen::CLogoScreen(const std::string& name) : CMovieScreen(name) {}

CLogoScreen::~CLogoScreen() = default;

void CLogoScreen::OnShow() {
  CMovieScreen::OnShow();
  // Left paused; the show that follows starts it with the other children.
  auto* curve = new CAutoRegisterAnimationEffector();
  const float duration = GetDuration();
  curve->SetKey(OrrinFramework::CAnimationEffector::kOpacity, 0.0f, 0.0f);
  // With a duration of 4, the keys sit at 0, 2 and 4 seconds, with opacity peaking at 2.
  curve->SetKey(OrrinFramework::CAnimationEffector::kOpacity, duration / 2.0f, 1.0f);
  curve->SetKey(OrrinFramework::CAnimationEffector::kOpacity, duration, 0.0f);
  curve->AttachTo(this);
}

void CLogoScreen::SetLogo(const std::string& name) {
  CAnimExEntity* logo = CreateAnimation(name);
  // The x here is half of kScreenWidth.
  logo->SetPosXY(512.0f, 384.0f);
  // A missing picture has no width to fit.
  if (velaAnimation* animation = logo->GetAnimation(); animation && animation->GetWidth() > 0.0f)
    logo->SetScale(kScreenWidth / animation->GetWidth());
}

void CLogoScreen::SetCELogo(const std::string& name, float x, float y, float scale) {
  CAnimExEntity* logo = CreateAnimation(name);
  logo->SetPosXY(x, y);
  logo->SetScale(scale);
}

CLogoScreen* CreateLogoScreen(const std::string& name) { return new CLogoScreen(name); }

}  // namespace Tamberin
