/*
 * Implements the progress bar. SetProgress clamps the share it is given. Render draws the progress
 * image over that share of the inner rectangle, then the background over the whole bar. The
 * factory hands each new bar to the entity manager to keep.
 */
#include "gui/CProgressBar.h"

#include <algorithm>

#include "scene/EntityManager.h"

namespace Tamberin {

CProgressBar::CProgressBar() = default;

// The unique_ptrs release both animations here.
CProgressBar::~CProgressBar() = default;

void CProgressBar::Update(float) {}

// For example, 1.7 is cut to 1 by the min, and -0.2 fails the test and becomes 0.
void CProgressBar::SetProgress(float progress) {
  // Written so that a NaN from a script lands on 0 too.
  progress_ = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
}

void CProgressBar::Render() {
  const float left = GetLeft(), top = GetTop(), width = GetWidth(), height = GetHeight();
  if (progressImage_) {
    const float x = left + horizontalMargin_;
    const float y = top + verticalMargin_;
    // For example, a bar 200 wide with margin 5 at progress 0.5 runs from left+5 to left+5+0.5*190
    // = left+100. The bottom edge stops 10 above the bar's bottom.
    progressImage_->DrawStretched(x, y, x + progress_ * (width - 2.0f * horizontalMargin_),
                                  y + height - 2.0f * verticalMargin_);
  }
  if (background_) background_->DrawStretched(left, top, left + width, top + height);
}

void CProgressBar::SetBackgroundTexture(const std::string& name) {
  ReplaceByTextureName(background_, name);
}

void CProgressBar::SetProgressTexture(const std::string& name) {
  ReplaceByTextureName(progressImage_, name);
}

CProgressBar* CreateProgressBar() {
  auto* bar = new CProgressBar();
  // Only kept, not added. With no manager the bar comes back unowned, and the caller holds it.
  if (OrrinFramework::EntityManager* manager = bar->GetManager()) manager->Keep(bar);
  return bar;
}

}  // namespace Tamberin
