// One picture of a composition: an animation drawn as a single transformed quad, moved by a
// key-frame effector the element owns and updates itself. Elements are held (counted) and drawn
// by composition sequences only, never by the entity manager. An element may be placed in the
// frame of a parent element; the chain is resolved through cached affine transforms, recomputed
// at most once per render-context frame and only when an input changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Tamberin/Core/Script/CRefCounter.h"
#include "engine/Drawing/SAffineMatrix.h"
#include "engine/Interface/velaTypes.h"
#include "scene/CAnimation.h"
#include "scene/CAnimationEffectorEx.h"
#include "scene/CEntity.h"

namespace Tamberin {

class CCompositionElement : public OrrinFramework::CEntity, public CRefCounter {
 public:
  // Takes the animation over; it may be null.
  explicit CCompositionElement(CAnimation* animation);
  ~CCompositionElement() override;

  void Update(float dt) override;
  void Render() override;
  bool IsDrawnByManager() const override { return false; }

  virtual void SetTransformDirty(bool dirty) { transformDirty_ = dirty; }
  // The element's own visibility, apart from the entity's visible flag.
  virtual void SetVisible(bool visible) { elementVisible_ = visible; }
  virtual void Rewind(float time);
  virtual void Reset(bool toEnd);
  virtual void SetBlendColor(uint32_t color);

  CAnimation* GetTexture() const { return texture_.get(); }
  CAnimationEffectorEx* GetEffector() const { return effector_.get(); }
  // Null once the parent element is gone.
  CCompositionElement* GetParentElement() const;
  // Refused with a warning when it would close a cycle.
  void SetParentElement(CCompositionElement* parent);
  void SetHotSpot(float x, float y);
  void SetFrameSynchronizationActive(bool active) { frameSync_ = active; }
  bool IsElementVisible() const { return elementVisible_; }
  void SetOpacityFactor(float factor) { opacityFactor_ = factor; }
  float GetOpacityFactor() const { return opacityFactor_; }
  bool IsUsingBlendColor() const { return useBlendColor_; }
  uint32_t GetBlendColor() const { return blendColor_; }

  // The render-context frame of the last world-transform computation; one less than the current
  // frame when the inputs were checked and found unchanged.
  int GetCachedFrame() const { return cachedFrame_; }
  const SAffineMatrix& GetWorldTransform() const { return world_; }

 protected:
  // True when the world transform was computed in the current frame.
  bool UpdateTransform();

 private:
  void UpdateEffector(float dt);
  void SyncFrame();
  bool InputsChanged(float x, float y, float sx, float sy, float angle) const;

  bool useBlendColor_ = false;
  bool transformDirty_ = true;
  std::shared_ptr<CAnimation> texture_;
  std::unique_ptr<CAnimationEffectorEx> effector_;
  CCompositionElement* parent_ = nullptr;
  std::weak_ptr<const void> parentLife_;
  float cachedX_ = 0.0f, cachedY_ = 0.0f;
  float cachedScaleX_ = 0.0f, cachedScaleY_ = 0.0f;
  float cachedAngle_ = 0.0f;
  float hotX_ = 0.0f, hotY_ = 0.0f;
  int cachedFrame_ = -1;
  SAffineMatrix world_;
  SAffineMatrix local_;
  float opacityFactor_ = 1.0f;
  velaTexturedQuad quad_;
  bool elementVisible_ = true;
  uint32_t blendColor_ = 0;
  bool frameSync_ = false;
};

// An element on a one-frame animation of the whole texture, hot spot in its middle. Nobody owns
// it until a sequence adds it; until then the entity manager frees it at shutdown.
CCompositionElement* CreateCompositionElement(const std::string& textureName);

}  // namespace Tamberin
