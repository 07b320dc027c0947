// The Lua class "ComicScreen": a name only, with no constructor, methods or base. Nothing in the
// program makes comic screens; scripts can still name the class.
#include <luabind/luabind.hpp>

#include "Tamberin/Core/Script/CScriptManager.h"

namespace {

struct ComicScreen {};

}  // namespace

void BindComicScreen() {
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())[luabind::class_<ComicScreen>("ComicScreen")];
}
