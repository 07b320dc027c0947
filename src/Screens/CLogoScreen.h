// A movie screen for the start-up logos: one picture, the whole screen fading in over the first
// half of the duration and out over the second half.
#pragma once

#include <string>

#include "src/Screens/CMovieScreen.h"

namespace Tamberin {


class CLogoScreen : public CMovieScreen {
 public:
  explicit CLogoScreen(const std::string& name);
  ~CLogoScreen() override;

  // Adds the opacity curve over the duration as it stands, so the duration is set first.
  void OnShow() override;

  // The picture of that texture at the centre, scaled to the screen's width.
  void SetLogo(const std::string& name);
  // The same picture placed and scaled as given, for a second, smaller logo.
  void SetCELogo(const std::string& name, float x, float y, float scale);
};

CLogoScreen* CreateLogoScreen(const std::string& name);

}  // namespace Tamberin
