// An optional clip rectangle in screen pixels for a drawable entity. The owner's Render applies
// it before drawing and, while it is on, gives the engine the whole surface back afterwards:
//   if (!ApplyClipping()) return;  ...draw...  if (IsClippingEnabled()) ResetScreenClipping();
#pragma once

namespace OrrinFramework {

class CRenderClipper {
 public:
  virtual ~CRenderClipper() = default;

  virtual void SetClippingRect(float x, float y, float width, float height);
  // Switches clipping off; the edges stay for a later AssignClippingRect.
  virtual void ResetClippingRect();
  virtual void AssignClippingRect(const CRenderClipper* other);
  virtual bool IsClippingEnabled() const { return enabled_; }

  // Hands the rectangle to the engine, each value truncated toward zero and held to the 32-bit
  // range. False when clipping is on and the rectangle has no area: the engine reads a zero size
  // as the whole surface, so the owner must draw nothing then.
  bool ApplyClipping() const;
  // The engine's clip rectangle back to the whole surface.
  static void ResetScreenClipping();

 private:
  bool enabled_ = false;
  float left_ = 0.0f;
  float top_ = 0.0f;
  float right_ = 0.0f;
  float bottom_ = 0.0f;
};

}  // namespace OrrinFramework
