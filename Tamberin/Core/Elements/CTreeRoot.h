// A node that keeps children: an ordered list of counted handles, so the tree keeps its members
// alive, and a flag telling that the order by z needs renewing.
#pragma once

#include <list>

#include "Tamberin/Core/Script/CPointer.h"
#include "Tamberin/Core/Script/CRefCounter.h"

namespace Tamberin {

template <class T>
class CTreeLeave;

template <class T>
class CTreeRoot : public virtual CRefCounter {
 public:
  using ChildList = std::list<CPointer<T>>;

  ~CTreeRoot() override {
    for (CPointer<T>& child : children_) child->SetParent(nullptr);
  }

  // Appends the child and takes a reference to it; a child of another node leaves that one first.
  void AddChild(T* child) {
    CPointer<T> hold(child);
    if (child->GetParent()) child->GetParent()->RemoveChild(child);
    children_.push_back(hold);
    child->SetParent(this);
    resort_ = true;
  }
  // Dropping the list's reference may delete the child.
  void RemoveChild(T* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
      if (it->Get() != child) continue;
      child->SetParent(nullptr);
      children_.erase(it);
      return;
    }
  }

  // For a child deleted by its owner while still listed: its entry goes without a release, which
  // would delete it twice.
  void ForgetDyingChild(const CTreeLeave<T>* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
      if (static_cast<const CTreeLeave<T>*>(it->Get()) != child) continue;
      it->Abandon();
      children_.erase(it);
      return;
    }
  }

  const ChildList& GetChildren() const { return children_; }
  bool NeedsResort() const { return resort_; }
  void SetNeedsResort() { resort_ = true; }

 protected:
  bool resort_ = false;
  ChildList children_;
};

}  // namespace Tamberin
