// One counted reference to the engine singleton, held for the owner's lifetime. Copies take a
// reference of their own, so helper objects can be copied and destroyed in any order.
#pragma once

#include "engine/Interface/VELA.h"

class velaEngineRef {
 public:
  velaEngineRef() : vela_(velaAcquireInternal()) {}
  velaEngineRef(const velaEngineRef&) : vela_(velaAcquireInternal()) {}
  // Both sides already hold a reference to the one engine.
  velaEngineRef& operator=(const velaEngineRef&) { return *this; }
  ~velaEngineRef() { vela_->System_Release(); }

  VELA* operator->() const { return vela_; }
  VELA* Get() const { return vela_; }

 private:
  VELA* vela_;
};
