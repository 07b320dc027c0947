// A pointer to an entity that someone else deletes (the entity manager, once the entity is dead):
// it reads null from the moment the entity is gone.
#pragma once

#include <memory>

namespace Tamberin {

template <class T>
class WatchedEntity {
 public:
  WatchedEntity() = default;
  explicit WatchedEntity(T* entity) { Reset(entity); }

  void Reset(T* entity) {
    entity_ = entity;
    life_ = entity ? entity->GetLifeline().Watch() : std::weak_ptr<const void>();
  }
  T* Get() const { return life_.expired() ? nullptr : entity_; }

 private:
  T* entity_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace Tamberin
