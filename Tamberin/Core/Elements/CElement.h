// Core/Elements/: the element tree and its render context. Depends on the engine's geometry
// helpers and on App/ and Script/.
//
// A node of the framework's own scene graph (apart from the engine's entities): a name, visible
// and frozen flags, a placement (position, scale, hot spot, rotation) and z-ordered children. Its
// local-to-screen transform is cached and rebuilt at most once per render-context frame.
#pragma once

#include <string>

#include "Tamberin/Core/App/CResponder.h"
#include "Tamberin/Core/Elements/CTreeBranch.h"
#include "engine/Drawing/SAffineMatrix.h"

namespace Tamberin {

class CElement : public CTreeBranch<CElement>, public CResponder {
 public:
  virtual void Update(float dt);
  virtual void Render(int frame);
  virtual bool HitTest(float x, float y);
  virtual void PositionChanged(float x, float y);
  virtual void ScaleChanged(float sx, float sy);
  virtual void HotSpotChanged(float x, float y);
  virtual void RotationChanged(float angle);
  virtual void UpdateTransform(int frame);

  // Each stores and tells the matching changed-operation.
  void SetPosition(float x, float y);
  void SetScale(float sx, float sy);
  // The point placed at the position and turned about.
  void SetHotSpot(float x, float y);
  void SetRotation(float angle);
  // Marks the parent's children for re-sorting; the same value changes nothing.
  void SetZOrder(int z);

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool IsFrozen() const { return frozen_; }
  void SetFrozen(bool frozen) { frozen_ = frozen; }
  bool IsInputDisabled() const { return inputDisabled_; }
  float GetX() const { return x_; }
  float GetY() const { return y_; }
  int GetZOrder() const { return zOrder_; }
  const SAffineMatrix& GetTransform() const { return transform_; }
  // 0 until the first rebuild.
  int GetTransformFrame() const { return transformFrame_; }

 private:
  bool transformDirty_ = true;
  bool inputDisabled_ = false;
  std::string name_;
  bool visible_ = true;
  bool frozen_ = false;
  float x_ = 0.0f, y_ = 0.0f;
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  float hotSpotX_ = 0.0f, hotSpotY_ = 0.0f;
  SAffineMatrix transform_;
  int zOrder_ = 0;
  float rotation_ = 0.0f;
  int transformFrame_ = 0;
};

}  // namespace Tamberin
