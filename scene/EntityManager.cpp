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
void EraseFirst(std::vector<T>& list, const T& value) {
  const auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

}  // namespace

EntityManager::EntityManager() {
  entities_.reserve(kReserved);
  renderList_.reserve(kReserved);
  pending_.reserve(kReserved);
}

EntityManager::~EntityManager() { Clear(); }

void EntityManager::Add(CEntity* entity) {
  if (!entity || Owns(entity) || HasOtherOwner(*entity)) return;
  EraseFirst(kept_, entity);
  // Also ends the script's ownership.
  entity->GetLifeline().SetOwner(this);
  pending_.push_back(entity);
  entity->OnRegistered();
}

void EntityManager::Keep(CEntity* entity) {
  if (!entity || Owns(entity) || Contains(kept_, entity) || HasOtherOwner(*entity)) return;
  entity->GetLifeline().SetOwner(this);
  kept_.push_back(entity);
}

void EntityManager::HandOver(CEntity* entity) {
  if (!entity) return;
  // The mark names the owner; the manager it names is the one the entity reaches, also while
  // that manager clears.
  EntityManager* manager = entity->GetManager();
  if (!manager || entity->GetLifeline().GetOwner() != manager) return;
  if (!Contains(manager->pending_, entity) && !Contains(manager->kept_, entity)) return;
  EraseFirst(manager->pending_, entity);
  EraseFirst(manager->kept_, entity);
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
  while (CEntity* entity = TakeFirst()) Delete(entity);
  for (CEntity* entity : renderList_) entity->inRenderList_ = false;
  renderList_.clear();
  activeStack_.clear();
  clearing_ = false;
}

CEntity* EntityManager::TakeFirst() {
  for (std::vector<CEntity*>* list : {&entities_, &pending_, &kept_}) {
    while (!list->empty()) {
      CEntity* entity = list->front();
      list->erase(list->begin());
      if (entity) return entity;
    }
  }
  return nullptr;
}

void EntityManager::Delete(CEntity* entity) {
  static const char beingDeleted = 0;
  entity->GetLifeline().SetOwner(&beingDeleted);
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
  if (Contains(renderList_, entity)) return;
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
  RemoveFromRenderList(entity);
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
