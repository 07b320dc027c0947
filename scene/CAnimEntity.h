// An entity that plays and draws one frame animation at its composed screen position, angle,
// scale and opacity. Stopping it or an ancestor freezes the animation.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/CEntity.h"

class velaAnimation;

namespace OrrinFramework {

class CAnimEntity : public CEntity {
 public:
  CAnimEntity();
  ~CAnimEntity() override;

  void Update(float dt) override;
  void Render() override;

  velaAnimation* GetAnimation() const { return animation_.get(); }
  // Ends when the animation is replaced or the entity goes: a script's reference to the
  // animation watches it.
  const Tamberin::CLifeline& GetAnimationLifeline() const { return animationLife_; }
  // Plays an owned copy; its first corner's colour becomes the drawing and restore colour.
  void SetAnimationCopy(const velaAnimation& animation);
  // Plays the animation and deletes it with the entity.
  void AdoptAnimation(velaAnimation* animation);

 protected:
  // Shared with its other holders (the catalog): it lives while any of them keeps it.
  void ShareAnimation(std::shared_ptr<velaAnimation> animation);
  void SetDrawColor(uint32_t color) { color_ = color; }

 private:
  void Take(std::shared_ptr<velaAnimation> animation);

  std::shared_ptr<velaAnimation> animation_;
  Tamberin::CLifeline animationLife_;
  uint32_t color_ = 0xFFFFFFFF;
  uint32_t restoreColor_ = 0xFFFFFFFF;
};

}  // namespace OrrinFramework
