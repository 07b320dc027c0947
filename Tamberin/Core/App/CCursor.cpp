#include "Tamberin/Core/App/CCursor.h"

#include "engine/Interface/VELA_Impl.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Interface/velaEngineRef.h"

namespace Tamberin {

namespace {

// Where the badge of mode 4 sits against the arrow's tip, and its size.
constexpr float kBadgeOffsetX = 20.0f;
constexpr float kBadgeOffsetY = 15.0f;
constexpr float kBadgeScale = 0.7f;

}  // namespace

CCursor::CCursor() {
  velaEngineRef vela;
  cursorHandle = static_cast<VELA_Impl*>(vela.Get())->GetWindow().ArrowCursor();
}

void CCursor::Draw(int mode, float x, float y) const {
  if (!animation) return;
  if (mode == CURSOR_ANIMATION) {
    animation->Draw(x, y);
  } else if (mode == CURSOR_ARROW_AND_BADGE && drawFlag) {
    animation->DrawTransformed(x + kBadgeOffsetX, y + kBadgeOffsetY, 0.0f, kBadgeScale, kBadgeScale);
  }
}

}  // namespace Tamberin
