// scene/: the scene layer: entities and their manager, the mouse holder, effectors, compositions
// and the media entities. Depends on the framework (Tamberin/Core/), the engine and the video
// layer.
//
// Owns the registered entities: each frame it deletes the dead ones, updates the running ones and
// lets the newly registered ones join; it draws its render list in layer, then depth, order. It
// also keeps the active-entity stack that decides which screen is active. Every entity it holds
// (joined, pending or kept) carries the manager in its lifeline's owner mark, so a call that would
// adopt the entity learns from the mark alone that the manager owns it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Tamberin/Core/App/IEntityManager.h"
#include "scene/CEntity.h"

namespace OrrinFramework {

class EntityManager : public IEntityManager {
 public:
  EntityManager();
  // Clears what is left.
  ~EntityManager() override;
  EntityManager(const EntityManager&) = delete;
  EntityManager& operator=(const EntityManager&) = delete;

  // Takes ownership (from the script that constructed the entity, too) and marks the entity's
  // lifeline with the manager as its owner; the entity joins at the end of the next Update. Until
  // then an adopter may still take it over (see HandOver). Registering an entity the manager
  // already holds changes nothing; nor does registering one another owner holds (a sequence, a
  // button, the manager's own deletion of it), which that owner deletes.
  void Add(CEntity* entity);
  // Holds an entity nobody else owns, marked as the manager's, never updating or drawing it, and
  // deletes it with the manager unless Add or an adopter takes it first. One another owner holds
  // is left alone.
  void Keep(CEntity* entity);
  // For an adopter other than the manager (a sequence taking an element): when the entity's owner
  // mark names its manager and the entity has not joined it (pending or kept), the manager lets
  // go of it and the mark is cleared, while the manager runs or clears alike. Any other owner
  // stays in the mark, for the adopter's RefuseOtherOwner to refuse.
  static void HandOver(CEntity* entity);
  // Registered: pending or joined.
  bool Owns(CEntity* entity) const;
  bool HasJoined(CEntity* entity) const;
  // Deletes the dead, updates the running, lets the pending join.
  void Update(float dt) override;
  void Render() override;
  // Deletes every entity it holds, the joined ones first, then the pending and the kept ones,
  // including those handed to it meanwhile. Scripts run from the deletions (a screen's
  // OnBeforeDestroy, finalizers) and may add, hand over or delete entities: each is taken off its
  // list before it is deleted, and the next one is found afresh. While it clears, the
  // active-entity stack activates nothing and the render list starts empty. Each entity costs
  // the same however many there are.
  void Clear() override;
  // While Clear runs.
  bool IsClearing() const { return clearing_; }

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
  // The entity's owner mark names an owner other than this manager.
  bool HasOtherOwner(const CEntity& entity) const;
  // For a deleted entity: where it is the top it is popped and the one beneath activated; other
  // places go silently. It gets no Deactivate.
  void LeaveActiveStack(CEntity* entity);
  // A dead top is never activated: it leaves at the next update.
  void ActivateTop();
  // Deletes an entity already taken off the manager's lists. Until it is gone its owner mark
  // names its deletion, so a script run from its destructor cannot hand it to an owner again.
  void Delete(CEntity* entity);
  // Where Clear has come to in the joined, the pending and the kept list: every slot before a
  // cursor is null, so what scripts add and what they take off is at or after it.
  using Cursors = std::array<size_t, 3>;
  // The first entity from the cursors on in the joined, then the pending, then the kept list,
  // its slot nulled; null when none is left.
  CEntity* TakeNext(Cursors& cursors);

  // Joined entities; a slot is null from the deletion of its entity outside the manager's
  // deletion phase until that phase compacts the list.
  std::vector<CEntity*> entities_;
  std::vector<CEntity*> renderList_;
  std::vector<CEntity*> pending_;
  std::vector<CEntity*> kept_;
  // Top at the back.
  std::vector<CEntity*> activeStack_;
  bool resort_ = false;
  bool clearing_ = false;
};

}  // namespace OrrinFramework
