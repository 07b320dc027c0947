// The loading screen shown while the game starts: the localised loading message near the bottom
// edge and an optional progress bar from the script. The bar fills one step per frame, whatever
// the frame time; when it is full the message becomes a pulsing key prompt and the first key ends
// the screen.
#pragma once

#include <string>

#include "gui/CScreenEx.h"
#include "src/Screens/WatchedEntity.h"

namespace OrrinFramework {
class CTextEntity;
}

namespace Tamberin {

class CProgressBar;

class CLoadScreen : public CScreenEx {
 public:
  static constexpr int kFull = 870;
  static constexpr int kStep = 5;

  // Shown at once; the text joins the screen only through Show, since ScreenShow skips OnShow.
  explicit CLoadScreen(const std::string& name);
  ~CLoadScreen() override;

  // The fade, then counts while filling or waits for a key; a screen fading out to be destroyed
  // does neither. The screen's timer does not run.
  void Update(float dt) override;
  // Attaches the text.
  void OnShow() override;
  // Destroys the bar and the text.
  void OnFinish() override;

  CProgressBar* GetProgressBar() const { return bar_.Get(); }
  // The screen owns the bar from then on: it registers and attaches it, and destroys the bar it
  // replaces.
  void SetProgressBar(CProgressBar* bar);

  OrrinFramework::CTextEntity* GetText() const { return text_.Get(); }
  int GetProgressCounter() const { return counter_; }
  bool IsPromptShown() const { return promptShown_; }

 private:
  void ShowPrompt();

  WatchedEntity<OrrinFramework::CTextEntity> text_;
  bool promptShown_ = false;
  int counter_ = 0;
  WatchedEntity<CProgressBar> bar_;
};

CLoadScreen* CreateLoadScreen(const std::string& name);

}  // namespace Tamberin
