// Scripts hold program objects that the program may delete (the entity manager deletes dead
// entities on its own schedule). Every object of a class with a `const CLifeline& GetLifeline()`
// is handed to Lua inside a CCheckedHandle instead of as a bare pointer, so a call through a
// reference that outlived its object raises the Lua error "object was deleted" instead of
// touching freed memory. A part that an object owns (an animation, a particle system) reaches Lua
// through a handle on its owner's lifeline for that part. Objects a script constructs are held by
// a CScriptOwned, which deletes the object when collected until a C++ owner adopts it. The script
// host's header includes this one, so every file that binds or pushes objects through the host
// sees the same converters.
#pragma once

#include <luabind/detail/make_instance.hpp>
#include <luabind/detail/policy.hpp>

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "Tamberin/Core/Script/CLifeline.h"

namespace Tamberin {

inline constexpr const char* kObjectDeleted = "object was deleted";

template <class T, class = void>
struct HasLifeline : std::false_type {};
template <class T>
struct HasLifeline<T, std::void_t<decltype(std::declval<const T&>().GetLifeline())>> : std::true_type {};
// The const forms have converters of their own.
template <class T>
inline constexpr bool kIsChecked = HasLifeline<T>::value && !std::is_const_v<T>;

template <class T>
class CCheckedHandle {
 public:
  // A null object reaches Lua as nil.
  explicit CCheckedHandle(T* object) : object_(object) {
    if (object) life_ = object->GetLifeline().Watch();
  }
  // Valid while the watched life lasts (a lifeline's Watch, or another handle's Life).
  CCheckedHandle(T* object, std::weak_ptr<const void> life) : object_(object), life_(std::move(life)) {}

  // Throws inside luabind's call, which turns it into a Lua error.
  T* Get() const {
    if (object_ && life_.expired()) throw std::runtime_error(kObjectDeleted);
    return object_;
  }
  // Null once the object is gone.
  T* TryGet() const { return life_.expired() ? nullptr : object_; }
  const std::weak_ptr<const void>& Life() const { return life_; }

 private:
  T* object_;
  std::weak_ptr<const void> life_;
};

// luabind reaches the object through this on every use of the reference.
template <class T>
T* get_pointer(const CCheckedHandle<T>& handle) {
  return handle.Get();
}

// The holder of an object made by a script's constructor. The script owns the object until a C++
// owner adopts it by clearing the lifeline's script-owned mark (the entity manager does so in
// Add); from then on this is a checked handle and collecting it leaves the object alone.
template <class T>
class CScriptOwned {
 public:
  explicit CScriptOwned(T* object) : handle_(object) {
    if (!object) return;
    object->GetLifeline().SetScriptOwned(true);
  }
  CScriptOwned(CScriptOwned&& other) noexcept : handle_(other.handle_), owner_(other.owner_) { other.owner_ = false; }
  CScriptOwned(const CScriptOwned&) = delete;
  CScriptOwned& operator=(const CScriptOwned&) = delete;
  ~CScriptOwned() {
    if (owner_) FreeIfScriptOwned(handle_);
  }

  T* Get() const { return handle_.Get(); }

 private:
  static void FreeIfScriptOwned(const CCheckedHandle<T>& handle) {
    T* object = handle.TryGet();
    if (object && object->GetLifeline().IsScriptOwned()) delete object;
  }

  CCheckedHandle<T> handle_;
  bool owner_ = true;
};

template <class T>
T* get_pointer(const CScriptOwned<T>& holder) {
  return holder.Get();
}

}  // namespace Tamberin

namespace luabind {

// Out of the program: pointers and references of checked classes become checked handles. Into
// the program: the inherited matching asks the handle, which refuses a deleted object.
template <class T>
struct default_converter<T*, std::enable_if_t<Tamberin::kIsChecked<T>>> : detail::pointer_converter {
  using detail::pointer_converter::apply;
  void apply(lua_State* L, T* object) {
    if (object)
      detail::make_instance(L, Tamberin::CCheckedHandle<T>(object));
    else
      lua_pushnil(L);
  }
};

template <class T>
struct default_converter<T&, std::enable_if_t<Tamberin::kIsChecked<T>>> : detail::ref_converter {
  using detail::ref_converter::apply;
  void apply(lua_State* L, T& object) { detail::make_instance(L, Tamberin::CCheckedHandle<T>(&object)); }
};

template <class T>
struct default_converter<const T*, std::enable_if_t<Tamberin::kIsChecked<T>>>
    : detail::const_pointer_converter {
  using detail::const_pointer_converter::apply;
  void apply(lua_State* L, const T* object) {
    if (object)
      detail::make_instance(L, Tamberin::CCheckedHandle<const T>(object));
    else
      lua_pushnil(L);
  }
};

template <class T>
struct default_converter<const T&, std::enable_if_t<Tamberin::kIsChecked<T>>>
    : detail::const_ref_converter {
  using detail::const_ref_converter::apply;
  void apply(lua_State* L, const T& object) {
    detail::make_instance(L, Tamberin::CCheckedHandle<const T>(&object));
  }
};

}  // namespace luabind
