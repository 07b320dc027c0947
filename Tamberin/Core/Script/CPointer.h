// A counted handle on a `CRefCounter` object: it holds one reference for as long as it points at
// the object.
#pragma once

namespace Tamberin {

template <class T>
class CPointer {
 public:
  CPointer() = default;
  CPointer(T* object) : object_(object) { Acquire(object_); }
  CPointer(const CPointer& other) : CPointer(other.object_) {}
  virtual ~CPointer() { Reset(nullptr); }

  // The new object gains its reference before the old one loses it, so assigning the object a
  // handle already holds never deletes it.
  CPointer& operator=(T* object) {
    Reset(object);
    return *this;
  }
  CPointer& operator=(const CPointer& other) { return *this = other.object_; }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Lets go without giving the reference back: only for an object whose destructor is already
  // running, which a release would delete a second time.
  void Abandon() { object_ = nullptr; }

 private:
  static void Acquire(T* object) {
    if (object) object->AddRef();
  }
  void Reset(T* object) {
    Acquire(object);
    T* old = object_;
    object_ = object;
    if (old) old->Release();
  }

  T* object_ = nullptr;
};

// Lets luabind keep a counted handle in a Lua value: the object lives while Lua holds it.
template <class T>
T* get_pointer(const CPointer<T>& handle) {
  return handle.Get();
}

}  // namespace Tamberin
