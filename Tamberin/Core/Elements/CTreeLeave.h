// A node that can sit in a parent's child list. The parent link does not count: the parent's
// list holds the reference, so a listed node dies only when its owner deletes it outright; it then
// leaves the list.
#pragma once

#include "Tamberin/Core/Script/CRefCounter.h"
#include "Tamberin/Core/Elements/CTreeRoot.h"

namespace Tamberin {

template <class T>
class CTreeLeave : public virtual CRefCounter {
 public:
  ~CTreeLeave() override {
    if (parent_) parent_->ForgetDyingChild(this);
  }

  CTreeRoot<T>* GetParent() const { return parent_; }
  // Kept by the parent's AddChild and RemoveChild.
  void SetParent(CTreeRoot<T>* parent) { parent_ = parent; }

 private:
  CTreeRoot<T>* parent_ = nullptr;
};

}  // namespace Tamberin
