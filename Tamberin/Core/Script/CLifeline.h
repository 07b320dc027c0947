// Lives and dies with the object that holds it as a member, so a script's reference to the
// object can tell that the object is gone (see CCheckedHandle). It also records whether the
// script that constructed the object still owns it.
#pragma once

#include <memory>

namespace Tamberin {

class CLifeline {
 public:
  CLifeline() : alive_(std::make_shared<char>(0)) {}
  // A copied object is another object with its own life, owned by whoever copied it.
  CLifeline(const CLifeline&) : CLifeline() {}
  CLifeline& operator=(const CLifeline&) { return *this; }

  std::weak_ptr<const void> Watch() const { return alive_; }
  // Ends every watch taken so far, for an owner whose part was replaced while the owner lives.
  void Renew() { alive_ = std::make_shared<char>(0); }

  // Set while the reference of the script that constructed the object owns it. Ownership is not
  // part of the object's value, so a const object can pass from the script to a C++ owner.
  bool IsScriptOwned() const { return scriptOwned_; }
  void SetScriptOwned(bool owned) const { scriptOwned_ = owned; }

 private:
  std::shared_ptr<char> alive_;
  mutable bool scriptOwned_ = false;
};

}  // namespace Tamberin
