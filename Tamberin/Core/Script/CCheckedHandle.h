// Scripts hold program objects that the program may delete (the entity manager deletes dead
// entities on its own schedule). Every object of a class with a `const CLifeline& GetLifeline()`
// is handed to Lua inside a CCheckedHandle instead of as a bare pointer, so a call through a
// reference that outlived its object raises the Lua error "object was deleted" instead of
// touching freed memory. The script host's header includes this one, so every file that binds or
// pushes objects through the host sees the same converters.
#pragma once

#include <luabind/detail/make_instance.hpp>
#include <luabind/detail/policy.hpp>

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "Tamberin/Core/Script/CLifeline.h"

namespace Tamberin {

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
  explicit CCheckedHandle(T* object) : object_(object), life_(object->GetLifeline().Watch()) {}

  // Throws inside luabind's call, which turns it into a Lua error.
  T* Get() const {
    if (life_.expired()) throw std::runtime_error("object was deleted");
    return object_;
  }

 private:
  T* object_;
  std::weak_ptr<const void> life_;
};

// luabind reaches the object through this on every use of the reference.
template <class T>
T* get_pointer(const CCheckedHandle<T>& handle) {
  return handle.Get();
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
