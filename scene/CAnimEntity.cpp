/*
 * Every way of setting the animation ends in Take, which holds it through a shared pointer, ends
 * script handles on the old one by renewing the lifeline, and reads the colours. Render tints with
 * the drawing colour, then puts the restore colour back into the corners.
 */
#include "scene/CAnimEntity.h"

#include "engine/Drawing/velaAnimation.h"
#include "scene/CAnimation.h"
#include "scene/CSpriteEntity.h"

namespace OrrinFramework {

CAnimEntity::CAnimEntity() = default;

CAnimEntity::~CAnimEntity() = default;

void CAnimEntity::Update(float dt) {
  if (animation_) animation_->Advance(dt);
}

void CAnimEntity::Render() {
  if (!animation_) return;
  DrawTinted(*this, *animation_, color_);
  animation_->SetVertexColor(restoreColor_);
}

void CAnimEntity::SetAnimationCopy(const velaAnimation& animation) {
  Take(std::make_shared<velaAnimation>(animation));
}

void CAnimEntity::AdoptAnimation(velaAnimation* animation) {
  // One with a lifeline can reach scripts: they must not give it to another owner.
  if (auto* owned = dynamic_cast<Tamberin::CAnimation*>(animation)) owned->GetLifeline().SetOwner(this);
  Take(std::shared_ptr<velaAnimation>(animation));
}

void CAnimEntity::ShareAnimation(std::shared_ptr<velaAnimation> animation) { Take(std::move(animation)); }

void CAnimEntity::Take(std::shared_ptr<velaAnimation> animation) {
  animationLife_.Renew();
  animation_ = std::move(animation);
  // The animation must not be null: its first corner's colour is read at once.
  color_ = restoreColor_ = animation_->GetColor(0);
}

}  // namespace OrrinFramework
