#include "scene/CRenderClipper.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/velaEngineRef.h"

namespace OrrinFramework {

namespace {

int32_t ToInt32(float value) {
  const double truncated = std::trunc(double(value));
  if (std::isnan(truncated)) return 0;
  if (truncated <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (truncated >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int32_t(truncated);
}

}  // namespace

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
  const int32_t width = ToInt32(right_ - left_);
  const int32_t height = ToInt32(bottom_ - top_);
  if (width <= 0 || height <= 0) return false;
  velaEngineRef()->Gfx_SetClipRect(ToInt32(left_), ToInt32(top_), width, height);
  return true;
}

void CRenderClipper::ResetScreenClipping() { velaEngineRef()->Gfx_SetClipRect(0, 0, 0, 0); }

}  // namespace OrrinFramework
