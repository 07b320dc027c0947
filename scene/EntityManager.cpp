#include "scene/EntityManager.h"

#include <algorithm>

namespace OrrinFramework {

namespace {

constexpr size_t kReserved = 2048;

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

template <class T>
bool EraseFirst(std::vector<T>& list, const T& value) {
  const auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// The owner mark of an entity the manager is deleting.
const char kBeingDeleted = 0;

}  // namespace

EntityManager::EntityManager() {
  entities_.reserve(kReserved);
  renderList_.reserve(kReserved);
  pending_.reserve(kReserved);
}

EntityManager::~EntityManager() { Clear(); }

void EntityManager::Add(CEntity* entity) {
  if (!entity || HasOtherOwner(*entity)) return;
  // Marked as the manager's: only a kept one has still to be registered.
  if (entity->GetLifeline().GetOwner() == this && !EraseFirst(kept_, entity)) return;
  // Also ends the script's ownership.
  entity->GetLifeline().SetOwner(this);
  pending_.push_back(entity);
  entity->OnRegistered();
}

void EntityManager::Keep(CEntity* entity) {
  // Any owner mark, the manager's own too, means it is held already.
  if (!entity || entity->GetLifeline().GetOwner()) return;
  entity->GetLifeline().SetOwner(this);
  kept_.push_back(entity);
}

void EntityManager::HandOver(CEntity* entity) {
  if (!entity) return;
  // The mark names the owner; the manager it names is the one the entity reaches, also while
  // that manager clears.
  EntityManager* manager = entity->GetManager();
  if (!manager || entity->GetLifeline().GetOwner() != manager) return;
  if (EraseFirst(manager->pending_, entity) || EraseFirst(manager->kept_, entity))
    entity->GetLifeline().SetOwner(nullptr);
}

bool EntityManager::HasOtherOwner(const CEntity& entity) const {
  const void* owner = entity.GetLifeline().GetOwner();
  return owner && owner != this;
}

bool EntityManager::Owns(CEntity* entity) const { return Contains(pending_, entity) || Contains(entities_, entity); }

bool EntityManager::HasJoined(CEntity* entity) const { return Contains(entities_, entity); }

void EntityManager::Update(float dt) {
  for (size_t i = 0; i < entities_.size();) {
    CEntity* entity = entities_[i];
    if (entity && entity->IsAlive()) {
      ++i;
      continue;
    }
    entities_.erase(entities_.begin() + i);
    if (!entity) continue;
    LeaveActiveStack(entity);
    if (entity->inRenderList_) RemoveFromRenderList(entity);
    // Scripts run from here (a screen's OnBeforeDestroy): the walk goes on from this index.
    Delete(entity);
  }

  // Entities registered from here on wait on the pending list; those deleted leave null slots.
  const size_t count = entities_.size();
  for (size_t i = 0; i < count; ++i) {
    CEntity* entity = entities_[i];
    if (entity && entity->IsRunning()) entity->Update(dt);
  }

  // From here on nobody else may take them over: HandOver gives up only what is pending or kept.
  for (size_t i = 0; i < pending_.size(); ++i) {
    entities_.push_back(pending_[i]);
    pending_[i]->UpdateRenderList();
  }
  pending_.clear();
}

void EntityManager::Clear() {
  if (clearing_) return;
  clearing_ = true;
  // No screen is activated while the scene goes, and nothing is drawn.
  activeStack_.clear();
  for (CEntity* entity : renderList_) entity->inRenderList_ = false;
  renderList_.clear();
  Cursors cursors = {};
  while (CEntity* entity = TakeNext(cursors)) Delete(entity);
  entities_.clear();
  pending_.clear();
  kept_.clear();
  activeStack_.clear();
  clearing_ = false;
}

CEntity* EntityManager::TakeNext(Cursors& cursors) {
  std::vector<CEntity*>* const lists[] = {&entities_, &pending_, &kept_};
  for (size_t i = 0; i < cursors.size(); ++i) {
    std::vector<CEntity*>& list = *lists[i];
    for (size_t& at = cursors[i]; at < list.size(); ++at) {
      if (CEntity* entity = list[at]) {
        list[at++] = nullptr;
        return entity;
      }
    }
  }
  return nullptr;
}

void EntityManager::Delete(CEntity* entity) {
  entity->GetLifeline().SetOwner(&kBeingDeleted);
  delete entity;
}

void EntityManager::Render() {
  if (resort_) SortRenderList();
  for (size_t i = 0; i < renderList_.size(); ++i) {
    CEntity* entity = renderList_[i];
    if (entity->IsAlive()) entity->Render();
  }
}

void EntityManager::AddToRenderList(CEntity* entity) {
  if (entity->inRenderList_) return;
  renderList_.push_back(entity);
  entity->inRenderList_ = true;
  resort_ = true;
}

void EntityManager::RemoveFromRenderList(CEntity* entity) {
  const auto it = std::find(renderList_.begin(), renderList_.end(), entity);
  if (it == renderList_.end()) return;
  entity->inRenderList_ = false;
  renderList_.erase(it);
}

void EntityManager::SortRenderList() {
  std::sort(renderList_.begin(), renderList_.end(), RenderOrderLess);
  resort_ = false;
}

bool EntityManager::RenderOrderLess(const CEntity* a, const CEntity* b) {
  const float layerA = a->GetLayer();
  const float layerB = b->GetLayer();
  if (layerA != layerB) return layerA < layerB;
  return a->GetScrZ() < b->GetScrZ();
}

void EntityManager::PushActiveEntity(CEntity* entity) {
  if (!entity || !entity->IsAlive() || clearing_) return;
  if (CEntity* top = GetActiveEntity()) top->Deactivate();
  activeStack_.push_back(entity);
  entity->Activate();
}

void EntityManager::RemoveActiveEntity(CEntity* entity) {
  if (!entity || activeStack_.empty()) return;
  entity->Deactivate();
  if (activeStack_.back() == entity) {
    activeStack_.pop_back();
    ActivateTop();
    return;
  }
  EraseFirst(activeStack_, entity);
}

CEntity* EntityManager::GetActiveEntity() const { return activeStack_.empty() ? nullptr : activeStack_.back(); }

CEntity* EntityManager::FindByName(const std::string& path) const {
  if (path.empty()) return nullptr;
  for (CEntity* entity : entities_)
    if (entity && entity->GetFullName() == path) return entity;
  return nullptr;
}

void EntityManager::DestroyEntity(CEntity* entity) {
  if (entity && Contains(entities_, entity)) entity->Destroy();
}

void EntityManager::DestroyByName(const std::string& path) {
  if (CEntity* entity = FindByName(path)) entity->Destroy();
}

void EntityManager::Forget(CEntity* entity) {
  LeaveActiveStack(entity);
  if (entity->inRenderList_) RemoveFromRenderList(entity);
  // Only what carries the manager's mark is on its lists; one it deletes itself was taken off.
  if (entity->GetLifeline().GetOwner() != this) return;
  std::replace(entities_.begin(), entities_.end(), entity, static_cast<CEntity*>(nullptr));
  EraseFirst(pending_, entity);
  EraseFirst(kept_, entity);
}

void EntityManager::LeaveActiveStack(CEntity* entity) {
  // Each place it holds, so a pushed-twice entity leaves no pointer behind.
  while (!activeStack_.empty() && Contains(activeStack_, entity)) {
    if (activeStack_.back() == entity) {
      activeStack_.pop_back();
      ActivateTop();
    } else {
      EraseFirst(activeStack_, entity);
    }
  }
}

void EntityManager::ActivateTop() {
  CEntity* top = GetActiveEntity();
  if (top && top->IsAlive()) top->Activate();
}

}  // namespace OrrinFramework
