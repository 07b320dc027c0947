// The base of every scene object. An entity has local values (position, depth, layer, angle,
// opacity, scale) relative to its parent, and composed screen values worked out up the parent
// chain; screen setters work back to the local value. The tree does not own its members: the
// entity manager deletes registered entities once they are dead.
#pragma once

#include <string>
#include <vector>

#include "Tamberin/Core/Script/CLifeline.h"
#include "engine/Drawing/velaVector.h"
#include "scene/CCountBase.h"

namespace OrrinFramework {

class CEngine;
class EntityManager;

class CEntity : public CCountBase {
 public:
  CEntity();
  ~CEntity() override;
  CEntity(const CEntity&) = delete;
  CEntity& operator=(const CEntity&) = delete;

  virtual void Update(float dt);
  virtual void Render();
  virtual bool IsAlive() const;
  virtual void Hide();
  virtual void Show();
  virtual void Stop();
  virtual void Go();
  // Becoming, and ceasing to be, the top of the manager's active-entity stack.
  virtual void Activate();
  virtual void Deactivate();
  // Right after the entity was handed to the manager.
  virtual void OnRegistered();
  // At the end of AttachTo.
  virtual void OnAttached();
  // Travel down the subtree, through overrides.
  virtual void OnPositionChanged();
  virtual void OnScaleChanged();
  // Effectors answer true; DestroyEffectors takes them away.
  virtual bool IsEffector() const;
  // False for entities their owner draws: they never enter the manager's render list.
  virtual bool IsDrawnByManager() const;

  // Local values.
  float GetX() const { return x_; }
  float GetY() const { return y_; }
  float GetZ() const { return z_; }
  float GetAngle() const { return angle_; }
  float GetOpacity() const { return opacity_; }
  float GetScaleX() const { return scaleX_; }
  float GetScaleY() const { return scaleY_; }
  // The larger of the two scales.
  float GetScale() const;
  const std::string& GetName() const { return name_; }
  velaVector GetPos() const { return velaVector(x_, y_); }
  velaVector GetPosition() const { return GetPos(); }

  // Composed up the parent chain, each level rounded to float before the next uses it.
  float GetScrX() const;
  float GetScrY() const;
  // Parent's screen position plus the scaled local one, without rotation.
  float GetScrXUnrotated() const;
  float GetScrYUnrotated() const;
  float GetScrZ() const;
  float GetScrAngle() const;
  float GetScrOpacity() const;
  float GetScrScaleX() const;
  float GetScrScaleY() const;
  float GetScrScale() const;
  // The first non-zero layer going up, or the root's.
  float GetLayer() const;
  // The parent's full name, ".", the name; the name alone at the root.
  std::string GetFullName() const;

  void SetX(float x);
  void SetY(float y);
  void SetXY(float x, float y);
  void SetScrX(float x);
  void SetScrY(float y);
  void SetScrXY(float x, float y);
  void SetZ(float z);
  void SetScrZ(float z);
  void SetLayer(float layer);
  void SetAngle(float angle) { angle_ = angle; }
  // Held to [0, 1], NaN as 0.
  void SetOpacity(float opacity);
  // Held likewise, then divided by the parent's screen opacity unless that is too faint (0) to
  // divide by.
  void SetScrOpacity(float opacity);
  void SetScaleX(float scale);
  void SetScaleY(float scale);
  void SetScale(float scale);
  void SetScrScaleX(float scale);
  void SetScrScaleY(float scale);
  void SetScrScale(float scale);
  void SetName(const std::string& name) { name_ = name; }
  void SetVisible(bool visible);
  void SetActive(bool active) { active_ = active; }

  // With ancestors.
  bool IsHidden() const;
  bool IsPaused() const;
  // Visible, not destroyed, and neither it nor an ancestor hidden.
  bool IsVisible() const;
  // Active, not destroyed, and neither it nor an ancestor paused: what the manager updates.
  bool IsRunning() const;
  bool IsActive() const { return active_; }
  bool IsDestroyed() const { return destroyed_; }

  // A null parent changes nothing; so does a parent that would close a cycle (with a warning).
  void AttachTo(CEntity* parent);
  void Detach();
  // Marks the entity and its subtree dead; the manager deletes them at its next update.
  void Destroy();
  void DestroyChildren();
  void DestroyEffectors();
  // Enters or leaves the manager's render list to match visibility; then the children.
  void UpdateRenderList();

  CEntity* GetParent() const { return parent_; }
  bool HasChilds() const { return !children_.empty(); }
  const std::vector<CEntity*>& GetChildren() const { return children_; }
  CEngine* GetEngine() const { return engine_; }
  // The manager of the engine the entity was made under; null without one.
  EntityManager* GetManager() const;
  bool IsInRenderList() const { return inRenderList_; }
  // Lets scripts tell a deleted entity from a live one.
  const Tamberin::CLifeline& GetLifeline() const { return lifeline_; }

 private:
  friend class EntityManager;

  void RaiseResort() const;
  bool IsAncestorOrSelf(const CEntity* entity) const;

  float x_ = 0.0f;
  float y_ = 0.0f;
  float z_ = 0.0f;
  float layer_ = 0.0f;
  float angle_ = 0.0f;
  std::string name_;
  float opacity_ = 1.0f;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  bool destroyed_ = false;
  bool hidden_ = false;
  bool paused_ = false;
  bool visible_ = true;
  bool active_ = true;
  bool inRenderList_ = false;
  CEngine* engine_;
  std::vector<CEntity*> children_;
  CEntity* parent_ = nullptr;
  Tamberin::CLifeline lifeline_;
};

}  // namespace OrrinFramework
