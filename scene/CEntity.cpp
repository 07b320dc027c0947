/*
 * Implements the scene tree with raw parent and child pointers. Screen values are composed
 * recursively up the parent chain, and each visibility change or attach calls UpdateRenderList to
 * keep render-list membership matching visibility. Destroy only marks a subtree; the manager
 * deletes it later, and the destructor then unlinks the entity from its parent and children and
 * makes the manager forget it. GetManager goes through the engine captured at construction, so
 * once another engine is current the entity finds no manager.
 */
#include "scene/CEntity.h"

#include <algorithm>
#include <cmath>

#include "Tamberin/Core/App/CEngine.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "engine/Drawing/Geometry.h"
#include "scene/EntityManager.h"

namespace OrrinFramework {

namespace {

// Held to [0, 1]; NaN, which std::clamp passes through, as 0.
float UnitOpacity(float opacity) { return opacity > 0.0f ? std::min(opacity, 1.0f) : 0.0f; }

}  // namespace

// Captures the engine current at construction; GetManager later compares it with the current one.
CEntity::CEntity() : engine_(OrrinFramework::GetEngine()) {}

// Children are orphaned, not deleted; they become roots, and their local values are then read as
// screen values.
CEntity::~CEntity() {
  Detach();
  for (CEntity* child : children_) child->parent_ = nullptr;
  // Whoever deletes us (the manager, a holder, the manager's own teardown), no list keeps us.
  if (EntityManager* manager = GetManager()) manager->Forget(this);
}

void CEntity::Update(float) {}
void CEntity::Render() {}
bool CEntity::IsAlive() const { return !destroyed_; }

// Descendants read hidden_ through IsHidden, so UpdateRenderList also walks the whole subtree.
void CEntity::Hide() {
  hidden_ = true;
  UpdateRenderList();
}

void CEntity::Show() {
  hidden_ = false;
  UpdateRenderList();
}

// These only set the flag; IsPaused and IsRunning add the ancestors.
void CEntity::Stop() { paused_ = true; }
void CEntity::Go() { paused_ = false; }
void CEntity::Activate() {}
void CEntity::Deactivate() {}
void CEntity::OnRegistered() {}
void CEntity::OnAttached() {}

// Travels top down through each child's override.
void CEntity::OnPositionChanged() {
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->OnPositionChanged();
}

void CEntity::OnScaleChanged() {
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->OnScaleChanged();
}

bool CEntity::IsEffector() const { return false; }
bool CEntity::IsDrawnByManager() const { return true; }

// Scales 2 and 0.5 give 2.
float CEntity::GetScale() const { return std::max(scaleX_, scaleY_); }

// Under angle 0, a parent at (10, 20) with screen scale 2 puts a child at local (3, 4) at screen
// (16, 28).
float CEntity::GetScrX() const {
  if (!parent_) return x_;
  const float angle = parent_->GetScrAngle();
  return parent_->GetScrX() + x_ * parent_->GetScrScaleX() * CosF(angle) -
         y_ * parent_->GetScrScaleY() * SinF(angle);
}

float CEntity::GetScrY() const {
  if (!parent_) return y_;
  const float angle = parent_->GetScrAngle();
  return parent_->GetScrY() + x_ * parent_->GetScrScaleX() * SinF(angle) +
         y_ * parent_->GetScrScaleY() * CosF(angle);
}

float CEntity::GetScrXUnrotated() const {
  return parent_ ? parent_->GetScrXUnrotated() + x_ * parent_->GetScrScaleX() : x_;
}

float CEntity::GetScrYUnrotated() const {
  return parent_ ? parent_->GetScrYUnrotated() + y_ * parent_->GetScrScaleY() : y_;
}

float CEntity::GetScrZ() const { return parent_ ? z_ + parent_->GetScrZ() : z_; }
float CEntity::GetScrAngle() const { return parent_ ? angle_ + parent_->GetScrAngle() : angle_; }
float CEntity::GetScrOpacity() const { return parent_ ? opacity_ * parent_->GetScrOpacity() : opacity_; }
float CEntity::GetScrScaleX() const { return parent_ ? scaleX_ * parent_->GetScrScaleX() : scaleX_; }
float CEntity::GetScrScaleY() const { return parent_ ? scaleY_ * parent_->GetScrScaleY() : scaleY_; }
float CEntity::GetScrScale() const { return std::max(GetScrScaleX(), GetScrScaleY()); }

// A layer of 0 means inherit: a child at 0 under a parent at 3 reports 3.
float CEntity::GetLayer() const { return layer_ != 0.0f || !parent_ ? layer_ : parent_->GetLayer(); }

// For example, "root.panel.button".
std::string CEntity::GetFullName() const { return parent_ ? parent_->GetFullName() + "." + name_ : name_; }

void CEntity::SetX(float x) {
  x_ = x;
  OnPositionChanged();
}

void CEntity::SetY(float y) {
  y_ = y;
  OnPositionChanged();
}

void CEntity::SetXY(float x, float y) {
  x_ = x;
  y_ = y;
  OnPositionChanged();
}

// The screen position setters divide by the parent's own scale and leave its rotation alone
// (SetScrXY undoes it): exact inverses of GetScrX/GetScrY under a chain of scale 1 and angle 0.
void CEntity::SetScrX(float x) {
  x_ = parent_ ? (x - parent_->GetScrX()) / parent_->scaleX_ : x;
  OnPositionChanged();
}

void CEntity::SetScrY(float y) {
  y_ = parent_ ? (y - parent_->GetScrY()) / parent_->scaleY_ : y;
  OnPositionChanged();
}

void CEntity::SetScrXY(float x, float y) {
  if (parent_) {
    const float angle = -parent_->GetScrAngle();
    const float turnedX = x * CosF(angle) - y * SinF(angle);
    const float turnedY = x * SinF(angle) + y * CosF(angle);
    x_ = turnedX / parent_->scaleX_ - parent_->GetScrX() * parent_->scaleX_;
    y_ = turnedY / parent_->scaleY_ - parent_->GetScrY() * parent_->scaleY_;
  } else {
    x_ = x;
    y_ = y;
  }
  OnPositionChanged();
}

// The draw order depends on depth, so the manager is told to re-sort.
void CEntity::SetZ(float z) {
  z_ = z;
  RaiseResort();
}

void CEntity::SetScrZ(float z) {
  z_ = parent_ ? z - parent_->GetScrZ() : z;
  RaiseResort();
  OnPositionChanged();
}

void CEntity::SetLayer(float layer) {
  layer_ = layer;
  RaiseResort();
}

// Values of 1.7, -0.2 and NaN are stored as 1, 0 and 0.
void CEntity::SetOpacity(float opacity) { opacity_ = UnitOpacity(opacity); }

// Asking for 0.4 under a parent at 0.5 stores 0.8. The quotient is not held again, so asking for
// 0.8 stores 1.6.
void CEntity::SetScrOpacity(float opacity) {
  opacity_ = UnitOpacity(opacity);
  if (!parent_) return;
  // A parent too faint to divide by (0 gives NaN or infinity) leaves the opacity as asked.
  const float own = opacity_ / parent_->GetScrOpacity();
  if (std::isfinite(own)) opacity_ = own;
}

void CEntity::SetScaleX(float scale) {
  scaleX_ = scale;
  OnScaleChanged();
}

void CEntity::SetScaleY(float scale) {
  scaleY_ = scale;
  OnScaleChanged();
}

void CEntity::SetScale(float scale) {
  scaleX_ = scale;
  scaleY_ = scale;
  OnScaleChanged();
}

// Asking for 3 under a parent screen scale of 1.5 stores 2.
void CEntity::SetScrScaleX(float scale) {
  scaleX_ = parent_ ? scale / parent_->GetScrScaleX() : scale;
  OnScaleChanged();
}

void CEntity::SetScrScaleY(float scale) {
  scaleY_ = parent_ ? scale / parent_->GetScrScaleY() : scale;
  OnScaleChanged();
}

void CEntity::SetScrScale(float scale) {
  scaleX_ = parent_ ? scale / parent_->GetScrScaleX() : scale;
  scaleY_ = parent_ ? scale / parent_->GetScrScaleY() : scale;
  OnScaleChanged();
}

// Calls UpdateRenderList so the entity enters or leaves the render list at once.
void CEntity::SetVisible(bool visible) {
  visible_ = visible;
  UpdateRenderList();
}

bool CEntity::IsHidden() const { return hidden_ || (parent_ && parent_->IsHidden()); }
bool CEntity::IsPaused() const { return paused_ || (parent_ && parent_->IsPaused()); }
bool CEntity::IsVisible() const { return visible_ && !destroyed_ && !IsHidden(); }
bool CEntity::IsRunning() const { return active_ && !destroyed_ && !IsPaused(); }

// Attaching again to the same parent detaches first, which moves the entity to the end of that
// parent's children. OnAttached runs last, so overrides already see the new parent.
void CEntity::AttachTo(CEntity* parent) {
  if (!parent) return;
  // IsAncestorOrSelf walks up from the proposed parent; finding this entity on the way means the
  // parent is this entity or one of its descendants.
  if (IsAncestorOrSelf(parent)) {
    Tamberin::CGameLog::Instance().Warning("AttachTo: entity \"" + GetFullName() +
                                           "\" cannot be attached to itself or to one of its descendants.");
    return;
  }
  Detach();
  parent_ = parent;
  parent->children_.push_back(this);
  UpdateRenderList();
  OnAttached();
}

// Leaves the render list untouched; only AttachTo and visibility changes call UpdateRenderList.
void CEntity::Detach() {
  if (!parent_) return;
  std::vector<CEntity*>& siblings = parent_->children_;
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it != siblings.end()) siblings.erase(it);
  parent_ = nullptr;
}

// Marks the subtree without detaching it, so the tree stays intact until the manager deletes it.
void CEntity::Destroy() {
  destroyed_ = true;
  for (CEntity* child : children_) child->Destroy();
}

// Detach removes the last child from children_, which is what ends the loop; without it the loop
// would never stop.
void CEntity::DestroyChildren() {
  while (!children_.empty()) {
    CEntity* last = children_.back();
    last->Destroy();
    last->Detach();
  }
}

// The index is not advanced after a removal, because Detach shifts the next child into slot i.
void CEntity::DestroyEffectors() {
  for (size_t i = 0; i < children_.size();) {
    CEntity* child = children_[i];
    if (!child->IsEffector()) {
      ++i;
      continue;
    }
    child->Destroy();
    child->Detach();
  }
}

void CEntity::UpdateRenderList() {
  if (EntityManager* manager = GetManager()) {
    // Membership is tracked by inRenderList_, which this method only reads, so an entity is
    // neither added twice nor removed when absent.
    const bool belongs = IsVisible() && IsDrawnByManager();
    if (belongs && !inRenderList_)
      manager->AddToRenderList(this);
    else if (!belongs && inRenderList_)
      manager->RemoveFromRenderList(this);
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateRenderList();
}

EntityManager* CEntity::GetManager() const {
  // An entity that outlives its engine has no manager left to reach.
  if (!engine_ || engine_ != OrrinFramework::GetEngine()) return nullptr;
  // The dynamic_cast gives null when the engine's manager is not an EntityManager.
  return dynamic_cast<EntityManager*>(engine_->GetEntityManager());
}

void CEntity::RaiseResort() const {
  if (EntityManager* manager = GetManager()) manager->RaiseResort();
}

bool CEntity::IsAncestorOrSelf(const CEntity* entity) const {
  // Climbs from the given entity to its root, looking for this one.
  for (const CEntity* e = entity; e; e = e->parent_)
    if (e == this) return true;
  return false;
}

}  // namespace OrrinFramework
