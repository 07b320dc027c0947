// Lives and dies with the object that holds it as a member, so a script's reference to the
// object can tell that the object is gone (see CCheckedHandle).
#pragma once

#include <memory>

namespace Tamberin {

class CLifeline {
 public:
  CLifeline() : alive_(std::make_shared<char>(0)) {}
  // A copied object is another object with its own life.
  CLifeline(const CLifeline&) : CLifeline() {}
  CLifeline& operator=(const CLifeline&) { return *this; }

  std::weak_ptr<const void> Watch() const { return alive_; }

 private:
  std::shared_ptr<char> alive_;
};

}  // namespace Tamberin
