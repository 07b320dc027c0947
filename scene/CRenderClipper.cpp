/*
 * Keeps the rectangle as edges rather than a size, so copying and switching off leave it intact,
 * and turns it back into a position and size only when handing it to the engine.
 */
#include "scene/CRenderClipper.h"

#include "engine/Interface/velaEngineRef.h"
#include "scene/TruncInt32.h"

namespace OrrinFramework {

void CRenderClipper::SetClippingRect(float x, float y, float width, float height) {
  left_ = x;
  top_ = y;
  right_ = x + width;
  bottom_ = y + height;
  enabled_ = true;
}

void CRenderClipper::ResetClippingRect() { enabled_ = false; }

void CRenderClipper::AssignClippingRect(const CRenderClipper* other) {
  if (!other) return;
  enabled_ = other->enabled_;
  left_ = other->left_;
  top_ = other->top_;
  right_ = other->right_;
  bottom_ = other->bottom_;
}

bool CRenderClipper::ApplyClipping() const {
  if (!enabled_) return true;
  // Example: left 10.7 and right 20.2 give width 9 (9.5 truncated) at x 10.
  const int32_t width = TruncInt32(right_ - left_);
  const int32_t height = TruncInt32(bottom_ - top_);
  if (width <= 0 || height <= 0) return false;
  velaEngineRef()->Gfx_SetClipRect(TruncInt32(left_), TruncInt32(top_), width, height);
  return true;
}

void CRenderClipper::ResetScreenClipping() { velaEngineRef()->Gfx_SetClipRect(0, 0, 0, 0); }

}  // namespace OrrinFramework
