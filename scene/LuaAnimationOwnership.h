// Animations a script makes with "CreateAnimationByTextureName" belong to Lua until a game object
// takes one over; from then on Lua must not collect it. An animation Lua does not own (one the
// program handed out, or one already taken) is left as it is.
#pragma once

#include <luabind/object.hpp>

namespace Tamberin {

void EndLuaOwnership(const luabind::object& animation);

}  // namespace Tamberin
