// An intrusive reference count: a new object counts 0 and is deleted through its virtual
// destructor when a release brings the count back to 0. Handles (`CPointer`) add and release the
// references; an object never put into a handle is deleted by its owner instead.
#pragma once

#include <atomic>
#include <cstdint>

namespace Tamberin {

class CRefCounter {
 public:
  CRefCounter() = default;
  // A copy is a new object: it starts without references.
  CRefCounter(const CRefCounter&) : count_(0) {}
  CRefCounter& operator=(const CRefCounter&) { return *this; }
  virtual ~CRefCounter() = default;

  void AddRef() { count_.fetch_add(1); }
  // Deletes the object when this was the last reference.
  void Release() {
    if (count_.fetch_sub(1) == 1) delete this;
  }
  // Gives back a reference taken with AddRef without ever deleting: for a holder that borrows an
  // object whose owner may keep it outside any handle.
  void DropRef() { count_.fetch_sub(1); }
  int32_t GetRefCount() const { return count_.load(); }

 private:
  std::atomic<int32_t> count_{0};
};

}  // namespace Tamberin
