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
};

struct SEntityManagerHook {
  std::function<std::unique_ptr<IEntityManager>()> create;
  // Scene objects still alive; read after the manager is gone, so above zero means a leak.
  std::function<int()> liveObjects;
};

}  // namespace OrrinFramework
