// Lives and dies with the object that holds it as a member, so a script's reference to the
// object can tell that the object is gone (see CCheckedHandle). It also records who owns the
// object: the script that constructed it, or the C++ object that will delete it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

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

  // The C++ object that deletes this one (the entity manager, a sequence, the object this one is
  // a part of); null while there is none. An owner marks what it takes over, which also takes it
  // from the script, and clears the mark when it lets go without deleting.
  const void* GetOwner() const { return owner_; }
  void SetOwner(const void* owner) const {
    owner_ = owner;
    if (owner) scriptOwned_ = false;
  }
  // Adopting asks first: a call that would take the object over while an owner other than the
  // adopter holds it throws an error naming the call (inside luabind's call, a Lua error).
  void RefuseOtherOwner(const char* call, const void* adopter = nullptr) const {
    if (owner_ && owner_ != adopter) throw std::runtime_error(std::string(call) + ": the object already has an owner");
  }

 private:
  std::shared_ptr<char> alive_;
  mutable bool scriptOwned_ = false;
  mutable const void* owner_ = nullptr;
};

}  // namespace Tamberin
