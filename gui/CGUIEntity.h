// The older GUI base: an entity with a half-open hit rectangle and mouse-over, left-button and
// right-button states, kept in a global list of its own and processed once per frame. Its rules
// are looser than the controls': an entity that wins the mouse does not clear the mouse-over of
// those below it, a press is not guarded by the pressed flag, and a release is seen only in the
// frame it happens.
#pragma once

#include <vector>

#include "engine/Drawing/velaRect.h"
#include "scene/CEntity.h"

namespace OrrinFramework {

class CGUIEntity : public CEntity {
 public:
  CGUIEntity();
  ~CGUIEntity() override;

  void Update(float dt) override;
  // Also centres the rectangle on the new screen position, keeping its size.
  void OnPositionChanged() override;

  virtual void OnMouseOver(bool over);
  virtual void OnLeftMouseButton(bool down);
  virtual void OnRightMouseButton(bool down);
  // Left and top edges inside, right and bottom edges outside.
  virtual bool HitTest(float x, float y);

  void SetRect(float x, float y, float width, float height);
  const velaRect& GetRect() const { return rect_; }
  bool IsMouseOverFlag() const { return mouseOver_; }
  void ProcessMouse();

  // Every live GUI entity, in order of construction.
  static const std::vector<CGUIEntity*>& GetEntities();

 protected:
  void SetRectCorners(float x1, float y1, float x2, float y2) { rect_ = velaRect(x1, y1, x2, y2); }

 private:
  velaRect rect_;
  bool mouseOver_ = false;
  bool leftPressed_ = false;
  bool rightPressed_ = false;
};

}  // namespace OrrinFramework
