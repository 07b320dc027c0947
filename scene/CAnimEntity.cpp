#include "scene/CAnimEntity.h"

#include "engine/Drawing/velaAnimation.h"
#include "scene/CSpriteEntity.h"

namespace OrrinFramework {

CAnimEntity::CAnimEntity() = default;

CAnimEntity::~CAnimEntity() {
  if (ownsAnimation_) delete animation_;
}

void CAnimEntity::Update(float dt) {
  if (animation_) animation_->Advance(dt);
}

void CAnimEntity::Render() {
  if (!animation_) return;
  DrawTinted(*this, *animation_, color_);
  animation_->SetVertexColor(restoreColor_);
}

void CAnimEntity::SetAnimationCopy(const velaAnimation& animation) { Take(new velaAnimation(animation), true); }

void CAnimEntity::AdoptAnimation(velaAnimation* animation) { Take(animation, true); }

void CAnimEntity::ShareAnimation(velaAnimation* animation) { Take(animation, false); }

void CAnimEntity::Take(velaAnimation* animation, bool owned) {
  if (ownsAnimation_) delete animation_;
  animationLife_.Renew();
  animation_ = animation;
  ownsAnimation_ = owned;
  color_ = restoreColor_ = animation->GetColor(0);
}

}  // namespace OrrinFramework
