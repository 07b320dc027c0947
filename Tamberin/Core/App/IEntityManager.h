// The engine object's view of the scene layer's entity manager: updated and drawn once a frame.
// The scene layer builds on the framework, so the engine object reaches its manager through this
// interface and a hook the application sets (CEngine::SetEntityManagerHook).
#pragma once

#include <functional>
#include <memory>

namespace OrrinFramework {

class IEntityManager {
 public:
  virtual ~IEntityManager() = default;
  virtual void Update(float dt) = 0;
  virtual void Render() = 0;
  // Deletes every entity the manager holds. The engine calls it before it lets go of the manager,
  // so the scripts that run from those deletions (a screen's OnBeforeDestroy, finalizers) still
  // reach the manager through the engine, as during play.
  virtual void Clear() {}
};

struct SEntityManagerHook {
  std::function<std::unique_ptr<IEntityManager>()> create;
  // Scene objects still alive; read after the manager is gone, so above zero means a leak.
  std::function<int()> liveObjects;
};

}  // namespace OrrinFramework
