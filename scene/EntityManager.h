// scene/: the scene layer: entities and their manager, the mouse holder, effectors, compositions
// and the media entities. Depends on the framework (Tamberin/Core/), the engine and the video
// layer.
//
// Owns the registered entities: each frame it deletes the dead ones, updates the running ones and
// lets the newly registered ones join; it draws its render list in layer, then depth, order. It
// also keeps the active-entity stack that decides which screen is active.
#pragma once

#include <string>
#include <vector>

#include "Tamberin/Core/App/IEntityManager.h"
#include "scene/CEntity.h"

namespace OrrinFramework {

class EntityManager : public IEntityManager {
 public:
  EntityManager();
  // Deletes every entity it still holds, the joined ones first.
  ~EntityManager() override;
  EntityManager(const EntityManager&) = delete;
  EntityManager& operator=(const EntityManager&) = delete;

  // Takes ownership (from the script that constructed the entity, too); the entity joins at the
  // end of the next Update. Until then the caller may still hand it on (a sequence takes it off
  // the pending list); from then on its lifeline names the manager as its owner. Registering an
  // entity the manager already holds changes nothing.
  void Add(CEntity* entity);
  // Gives a pending entity back to the caller.
  void RemovePending(CEntity* entity);
  // Holds an entity nobody else owns, never updating or drawing it, and deletes it with the
  // manager unless Add or Unkeep takes it first.
  void Keep(CEntity* entity);
  void Unkeep(CEntity* entity);
  // Registered: pending or joined.
  bool Owns(CEntity* entity) const;
  bool HasJoined(CEntity* entity) const;
  // Deletes the dead, updates the running, lets the pending join.
  void Update(float dt) override;
  void Render() override;

  // Kept by the entities' UpdateRenderList.
  void AddToRenderList(CEntity* entity);
  void RemoveFromRenderList(CEntity* entity);
  void SortRenderList();
  // Lower layers, and within a layer lower screen depths, come first (end up underneath).
  static bool RenderOrderLess(const CEntity* a, const CEntity* b);
  void RaiseResort() { resort_ = true; }

  // The new top gets Activate, the old one Deactivate. A dead entity is not pushed; the top
  // itself may be pushed again.
  void PushActiveEntity(CEntity* entity);
  // The entity gets Deactivate, even when not on the stack; the top is popped and the one beneath
  // activated, another leaves its first place silently.
  void RemoveActiveEntity(CEntity* entity);
  // Null when the stack is empty.
  CEntity* GetActiveEntity() const;

  // The first joined entity whose dotted full name is the path; null for an empty path.
  CEntity* FindByName(const std::string& path) const;
  void DestroyEntity(CEntity* entity);
  void DestroyByName(const std::string& path);

 private:
  friend class CEntity;

  // A deleted entity leaves every list, whoever deleted it.
  void Forget(CEntity* entity);
  // For a deleted entity: where it is the top it is popped and the one beneath activated; other
  // places go silently. It gets no Deactivate.
  void LeaveActiveStack(CEntity* entity);
  // A dead top is never activated: it leaves at the next update.
  void ActivateTop();

  // Joined entities; a slot is null from the deletion of its entity outside the manager's
  // deletion phase until that phase compacts the list.
  std::vector<CEntity*> entities_;
  std::vector<CEntity*> renderList_;
  std::vector<CEntity*> pending_;
  std::vector<CEntity*> kept_;
  // Top at the back.
  std::vector<CEntity*> activeStack_;
  bool resort_ = false;
};

}  // namespace OrrinFramework
