// A bar that shows progress from 0 to 1: the progress image stretched over that share of the
// rectangle inside the margins, the background drawn over it (its frame usually has a see-through
// middle). It takes no input, and neither image is faded by the opacity.
#pragma once

#include <memory>
#include <string>

#include "gui/CGUIControl.h"
#include "scene/CAnimation.h"

namespace Tamberin {

class CProgressBar : public OrrinFramework::CGUIControl {
 public:
  CProgressBar();
  ~CProgressBar() override;

  // No key equivalent and no mouse.
  void Update(float dt) override;
  void Render() override;

  float GetProgress() const { return progress_; }
  // Held to 0..1.
  void SetProgress(float progress);
  float GetVerticalMargin() const { return verticalMargin_; }
  void SetVerticalMargin(float margin) { verticalMargin_ = margin; }
  float GetHorizontalMargin() const { return horizontalMargin_; }
  void SetHorizontalMargin(float margin) { horizontalMargin_ = margin; }
  void SetBackgroundTexture(const std::string& name);
  void SetProgressTexture(const std::string& name);

 private:
  float progress_ = 0.0f;
  float verticalMargin_ = 5.0f;
  float horizontalMargin_ = 5.0f;
  std::unique_ptr<CAnimation> background_;
  std::unique_ptr<CAnimation> progressImage_;
};

// Kept by the entity manager, neither updated nor drawn, until the script registers it (a load
// screen's SetProgressBar, a screen's AttachElement); one never registered goes with the manager.
CProgressBar* CreateProgressBar();

}  // namespace Tamberin
