// Counts the live objects of every class built on it, so shutdown can report what outlived the
// entity manager.
#pragma once

#include <cstdint>

namespace OrrinFramework {

class CCountBase {
 public:
  CCountBase();
  CCountBase(const CCountBase&);
  CCountBase& operator=(const CCountBase&) = default;
  virtual ~CCountBase();

  static int32_t GetLiveCount();
};

}  // namespace OrrinFramework
