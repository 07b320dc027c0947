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

EntityManager::~EntityManager() {
  renderList_.clear();
  activeStack_.clear();
  // Slot by slot: an entity's destructor may delete others, which then leave their slots.
  for (std::vector<CEntity*>* list : {&entities_, &pending_, &kept_}) {
    for (size_t i = 0; i < list->size(); ++i) {
      CEntity* entity = (*list)[i];
      if (!entity) continue;
      (*list)[i] = nullptr;
      delete entity;
    }
  }
}

void EntityManager::Add(CEntity* entity) {
  if (!entity || Owns(entity)) return;
  Unkeep(entity);
  entity->GetLifeline().SetScriptOwned(false);
  pending_.push_back(entity);
  entity->OnRegistered();
}

void EntityManager::RemovePending(CEntity* entity) { EraseFirst(pending_, entity); }

void EntityManager::Keep(CEntity* entity) {
  if (!entity || Owns(entity) || Contains(kept_, entity)) return;
  entity->GetLifeline().SetScriptOwned(false);
  kept_.push_back(entity);
}

void EntityManager::Unkeep(CEntity* entity) { EraseFirst(kept_, entity); }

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
    delete entity;
  }

  // Entities registered from here on wait on the pending list; those deleted leave null slots.
  const size_t count = entities_.size();
  for (size_t i = 0; i < count; ++i) {
    CEntity* entity = entities_[i];
    if (entity && entity->IsRunning()) entity->Update(dt);
  }

  for (size_t i = 0; i < pending_.size(); ++i) {
    entities_.push_back(pending_[i]);
    // From here on the manager owns it: nobody else may take it over.
    pending_[i]->GetLifeline().SetOwner(this);
    pending_[i]->UpdateRenderList();
  }
  pending_.clear();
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
  if (!entity || !entity->IsAlive()) return;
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
