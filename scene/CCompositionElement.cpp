/*
 * Each Update advances the animation unless its frame follows the effector. It then runs the owned
 * effector under the composition switch and may pick the frame from the effector's window. Render
 * first refreshes the world transform, which is cached per render-context frame and resolved up
 * the parent chain. It then draws the animation's quad tinted by the combined opacity. Reset and
 * Rewind move the effector's clock, then call its Go.
 */
#include "scene/CCompositionElement.h"

#include <algorithm>
#include <cmath>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "Tamberin/Core/Elements/CRenderContext.h"
#include "scene/EntityManager.h"

namespace Tamberin {

namespace {

// The effector's life-time window reaches the element's own visibility while this is alive.
class CompositionSwitchOn {
 public:
  // The previous value is saved so that nested scopes restore it rather than switching it off.
  CompositionSwitchOn() : previous_(CAnimationEffectorEx::IsCompositionSwitchOn()) {
    CAnimationEffectorEx::SetCompositionSwitch(true);
  }
  ~CompositionSwitchOn() { CAnimationEffectorEx::SetCompositionSwitch(previous_); }
  CompositionSwitchOn(const CompositionSwitchOn&) = delete;
  CompositionSwitchOn& operator=(const CompositionSwitchOn&) = delete;

 private:
  bool previous_;
};

// Only the alpha byte is scaled, truncated and clamped to 0..255: alpha 200 at opacity 0.5 gives
// 100, and the RGB bytes are kept.
uint32_t WithOpacity(uint32_t color, float opacity) {
  const float alpha = std::trunc(float(color >> 24) * opacity);
  return (uint32_t(std::clamp(alpha, 0.0f, 255.0f)) << 24) | (color & 0xFFFFFF);
}

}  // namespace

CCompositionElement::CCompositionElement(CAnimation* animation)
    : texture_(animation), effector_(std::make_unique<CAnimationEffectorEx>()) {
  // Parts of the element: a script that is handed one cannot give it to another owner.
  if (texture_) texture_->GetLifeline().SetOwner(this);
  effector_->GetLifeline().SetOwner(this);
  // The element becomes the effector's parent, so the channel setters and the life-time window act
  // on this element.
  effector_->AttachTo(this);
}

CCompositionElement::~CCompositionElement() {
  effector_.reset();
  texture_.reset();
}

CCompositionElement* CCompositionElement::GetParentElement() const {
  // parent_ is a bare pointer, and the watched lifeline tells whether it still exists.
  return parentLife_.expired() ? nullptr : parent_;
}

void CCompositionElement::SetParentElement(CCompositionElement* parent) {
  // Walks up from the new parent. Meeting this element, including parent == this, would make a
  // cycle.
  for (const CCompositionElement* e = parent; e; e = e->GetParentElement()) {
    if (e == this) {
      CGameLog::Instance().Warning("SetParentElement: element \"" + GetName() + "\" cannot be placed in the frame of \"" +
                                   parent->GetName() + "\": the chain would close on itself.");
      return;
    }
  }
  parent_ = parent;
  // A null parent leaves an empty watch, so GetParentElement returns null.
  parentLife_ = parent ? parent->GetLifeline().Watch() : std::weak_ptr<const void>();
  transformDirty_ = true;
}

void CCompositionElement::SetHotSpot(float x, float y) {
  if (texture_) texture_->SetHotSpot(x, y);
  hotX_ = x;
  hotY_ = y;
}

void CCompositionElement::SetBlendColor(uint32_t color) {
  blendColor_ = color;
  useBlendColor_ = true;
}

void CCompositionElement::Update(float dt) {
  // Frame sync applies only to a non-looping animation. The frame then comes from the effector's
  // time, not from Advance.
  const bool synchronised = frameSync_ && texture_ && !(texture_->GetMode() & ANIM_LOOP);
  if (elementVisible_ && texture_ && !synchronised) texture_->Advance(dt);
  UpdateEffector(dt);
  // The effector's window may just have hidden the element: then its frame stays.
  if (elementVisible_ && synchronised) SyncFrame();
}

void CCompositionElement::UpdateEffector(float dt) {
  // The switch holds only for this update and is restored when the guard leaves scope.
  CompositionSwitchOn on;
  effector_->Update(dt);
}

void CCompositionElement::SyncFrame() {
  const int n = texture_->GetFrames();
  // An animation with no frames has nothing to choose.
  if (n <= 0) return;
  const bool backwards = texture_->GetMode() & ANIM_REVERSE;
  const int first = backwards ? n - 1 : 0;
  const int last = backwards ? 0 : n - 1;
  const float t = effector_->GetCurrentTime();
  const float start = effector_->GetWindowStart();
  const float end = effector_->GetWindowEnd();
  if (t <= start) {
    texture_->SetFrame(first);
  } else if (t >= end) {
    texture_->SetFrame(last);
  } else {
    // With 10 frames, a window of 2..4 and t = 2.5: h = 0.25 gives frame 2, and backwards 1 − h =
    // 0.75 gives frame 7. The clamp guards float rounding at the ends.
    float h = (t - start) / (end - start);
    if (backwards) h = 1.0f - h;
    texture_->SetFrame(std::clamp(int(float(n) * h), 0, n - 1));
  }
}

void CCompositionElement::Reset(bool toEnd) {
  {
    // The inner scope ends the switch before Go is called.
    CompositionSwitchOn on;
    if (toEnd) {
      effector_->SetToFinish();
      if (texture_) texture_->SetFrame(texture_->GetFrames() - 1);
    } else {
      effector_->SetToStart();
      if (texture_) texture_->SetFrame(0);
    }
  }
  effector_->Go();
}

void CCompositionElement::Rewind(float time) {
  effector_->SetCurrentTime(time);
  // The qualified call skips any override. A zero-step update re-applies the window and the
  // synchronised frame at the new time without advancing the animation.
  CCompositionElement::Update(0.0f);
  effector_->Go();
}

bool CCompositionElement::InputsChanged(float x, float y, float sx, float sy, float angle) const {
  return x != cachedX_ || y != cachedY_ || sx != cachedScaleX_ || sy != cachedScaleY_ || angle != cachedAngle_;
}

bool CCompositionElement::UpdateTransform() {
  const CRenderContext* context = CRenderContext::Instance();
  if (!context) return false;
  const int frame = context->GetFrame();
  // Already computed, or checked, in this frame.
  if (frame == cachedFrame_) return true;

  CCompositionElement* parent = GetParentElement();
  bool parentChanged = false;
  if (parent) {
    parent->UpdateTransform();
    // The parent counts as changed only if it recomputed its world transform in this frame. An
    // unchanged parent records frame − 1.
    parentChanged = parent->cachedFrame_ == frame;
  }

  const float x = GetScrXUnrotated();
  const float y = GetScrYUnrotated();
  const float sx = GetScrScaleX();
  const float sy = GetScrScaleY();
  const float angle = GetAngle();
  if (transformDirty_ || InputsChanged(x, y, sx, sy, angle)) {
    cachedX_ = x;
    cachedY_ = y;
    cachedScaleX_ = sx;
    cachedScaleY_ = sy;
    cachedAngle_ = angle;
    transformDirty_ = false;
    // Local transform: hot spot moved to the origin, then scale, then rotation, then the screen
    // position. The identity scale and zero angle are skipped.
    Identity(local_);
    TranslateAffine(local_, -hotX_, -hotY_);
    if (sx != 1.0f || sy != 1.0f) ScaleAffine(local_, sx, sy);
    if (angle != 0.0f) RotateAffine(local_, angle);
    TranslateAffine(local_, x, y);
  } else if (!parentChanged) {
    // Recording frame − 1 lets children see this element as unchanged. A later call in the same
    // frame checks the inputs again.
    cachedFrame_ = frame - 1;
    return false;
  }

  world_ = local_;
  // Combines the local transform with the parent's world transform, which was refreshed above.
  if (parent) MultiplyAffine(world_, parent->world_);
  cachedFrame_ = frame;

  if (texture_) {
    // Texture coordinates come from the animation's quad. The positions are replaced by the
    // corners (0,0)–(w,h) and then taken to the screen.
    quad_ = texture_->GetQuad();
    const float w = texture_->GetWidth();
    const float h = texture_->GetHeight();
    const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    for (int i = 0; i < 4; ++i) {
      quad_.v[i].x = corners[i][0];
      quad_.v[i].y = corners[i][1];
    }
    TransformQuad(world_, quad_);
  }
  return true;
}

void CCompositionElement::Render() {
  // The transform is refreshed even when there is no texture, so children still find a current
  // world transform.
  UpdateTransform();
  if (!texture_) return;
  const float opacity = opacityFactor_ * GetOpacity();
  // A factor of 0.5 times an opacity of 0.01 gives 0.005, so nothing is drawn.
  if (opacity < 0.01f) return;
  const uint32_t color = WithOpacity(useBlendColor_ ? blendColor_ : texture_->GetColor(0), opacity);
  // While playing, only the texture coordinates follow the current frame. The positions from
  // UpdateTransform stay.
  if (texture_->IsPlaying()) {
    const velaTexturedQuad& current = texture_->GetQuad();
    for (int i = 0; i < 4; ++i) {
      quad_.v[i].tx = current.v[i].tx;
      quad_.v[i].ty = current.v[i].ty;
    }
  }
  for (velaQuadVertex& vertex : quad_.v) vertex.col = color;
  OrrinFramework::CEngine* engine = GetEngine();
  if (engine) engine->GetVela()->Gfx_DrawQuad(&quad_);
}

CCompositionElement* CreateCompositionElement(const std::string& textureName) {
  auto* element = new CCompositionElement(CreateAnimationByTextureName(textureName));
  if (OrrinFramework::EntityManager* manager = element->GetManager()) manager->Keep(element);
  return element;
}

}  // namespace Tamberin
