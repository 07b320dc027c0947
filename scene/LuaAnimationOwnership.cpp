#include "scene/LuaAnimationOwnership.h"

#include <luabind/detail/object_rep.hpp>

#include <memory>

#include "scene/CAnimation.h"

namespace Tamberin {

void EndLuaOwnership(const luabind::object& animation) {
  lua_State* L = animation.interpreter();
  if (!L) return;
  animation.push(L);
  // Lua owns exactly the animations it holds through a unique_ptr that is still set; letting go
  // of one keeps the script's reference usable while the new owner lives.
  if (luabind::detail::object_rep* instance = luabind::detail::get_instance(L, -1)) {
    const auto owned = instance->get_instance(luabind::detail::registered_class<std::unique_ptr<CAnimation>>::id);
    const auto* holder = static_cast<const std::unique_ptr<CAnimation>*>(owned.first);
    if (holder && *holder) instance->release();
  }
  lua_pop(L, 1);
}

}  // namespace Tamberin
