// A counted callback taking one argument. The base does nothing; derived callbacks run program or
// Lua code. `GetTarget` names the object a callback acts for, so an owner can find the callbacks
// of one target.
#pragma once

#include "Tamberin/Core/Script/CRefCounter.h"

namespace Tamberin {

template <class T>
class CInvocationArg : public CRefCounter {
 public:
  virtual void* GetTarget() const { return nullptr; }
  virtual void Invoke(T) {}
};

}  // namespace Tamberin
