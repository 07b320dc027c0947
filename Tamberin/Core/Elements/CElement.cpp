/*
 * Runs each frame's update and render down the element tree. Render first re-sorts the children by
 * z when flagged, then brings its own cached transform up to date, then renders the visible
 * children in z order. The setters store placement values and call the virtual changed-operations,
 * whose base versions only mark the transform dirty. UpdateTransform rebuilds the matrix only when
 * the element is dirty or its parent was rebuilt in the same frame.
 */
#include "Tamberin/Core/Elements/CElement.h"

#include <vector>

namespace Tamberin {

void CElement::Update(float dt) {
  // Held, as in Render: a child may leave the list during its own update.
  const std::vector<CPointer<CElement>> children(children_.begin(), children_.end());
  for (const CPointer<CElement>& child : children) child->Update(dt);
}

void CElement::Render(int frame) {
  if (resort_) {
    // std::list::sort is stable, so children with equal z keep the order they were added in.
    children_.sort([](const CPointer<CElement>& a, const CPointer<CElement>& b) {
      return a->zOrder_ < b->zOrder_;
    });
    resort_ = false;
  }
  UpdateTransform(frame);
  // Held, so a child that leaves the list while rendering lives to the end of its turn.
  const std::vector<CPointer<CElement>> children(children_.begin(), children_.end());
  for (const CPointer<CElement>& child : children) {
    if (!child->IsVisible()) continue;
    child->UpdateTransform(frame);
    child->Render(frame);
  }
}

// The base element reports no hit at any point.
bool CElement::HitTest(float, float) { return false; }
void CElement::PositionChanged(float, float) { transformDirty_ = true; }
void CElement::ScaleChanged(float, float) { transformDirty_ = true; }
void CElement::HotSpotChanged(float, float) { transformDirty_ = true; }
void CElement::RotationChanged(float) { transformDirty_ = true; }

void CElement::UpdateTransform(int frame) {
  // Already rebuilt in this frame; nothing more to do.
  if (transformFrame_ == frame) return;
  CElement* parent = dynamic_cast<CElement*>(GetParent());
  bool parentRebuilt = false;
  if (parent) {
    parent->UpdateTransform(frame);
    // The parent counts as rebuilt only if its frame mark equals this frame, so a child of a
    // rebuilt parent is rebuilt even when its own placement did not change.
    parentRebuilt = parent->transformFrame_ == frame;
  }
  // An unchanged element keeps its old matrix and its old frame mark.
  if (!transformDirty_ && !parentRebuilt) return;
  transformDirty_ = false;
  transformFrame_ = frame;
  Identity(transform_);

  float angle = rotation_;
  SAffineMatrix base;
  if (parent) {
    base = parent->transform_;
    // A mirrored parent turns its children the other way.
    if (parent->scaleX_ * parent->scaleY_ < 0.0f) angle = -angle;
  }
  // The hot spot is moved to the origin, then scale, rotation and position are applied, and last
  // the parent's matrix. Any step whose values are neutral is skipped.
  if (hotSpotX_ != 0.0f || hotSpotY_ != 0.0f) TranslateAffine(transform_, -hotSpotX_, -hotSpotY_);
  if (scaleX_ != 1.0f || scaleY_ != 1.0f) ScaleAffine(transform_, scaleX_, scaleY_);
  if (angle != 0.0f) RotateAffine(transform_, angle);
  if (x_ != 0.0f || y_ != 0.0f) TranslateAffine(transform_, x_, y_);
  MultiplyAffine(transform_, base);
}

void CElement::SetPosition(float x, float y) {
  x_ = x;
  y_ = y;
  PositionChanged(x, y);
}

void CElement::SetScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  ScaleChanged(sx, sy);
}

void CElement::SetHotSpot(float x, float y) {
  hotSpotX_ = x;
  hotSpotY_ = y;
  HotSpotChanged(x, y);
}

void CElement::SetRotation(float angle) {
  rotation_ = angle;
  RotationChanged(angle);
}

void CElement::SetZOrder(int z) {
  if (z == zOrder_) return;
  zOrder_ = z;
  // Only the parent's flag is set; the list itself is re-sorted in the parent's next Render.
  if (GetParent()) GetParent()->SetNeedsResort();
}

}  // namespace Tamberin
