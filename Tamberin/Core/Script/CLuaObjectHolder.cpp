#include "Tamberin/Core/Script/CLuaObjectHolder.h"

#include "Tamberin/Core/Script/CScriptManager.h"

namespace Tamberin {

CLuaObjectHolder::CLuaObjectHolder(const luabind::object& object) {
  if (!object.is_valid()) return;
  host_ = CScriptManager::FromState(object.interpreter());
  // A closing host lets go of what it held; what a finalizer hands over is not held either.
  if (host_ && host_->IsClosing()) host_ = nullptr;
  if (!host_) return;
  object_ = object;
  host_->holders_.insert(this);
}

CLuaObjectHolder::~CLuaObjectHolder() {
  if (host_) host_->holders_.erase(this);
}

void CLuaObjectHolder::Forget() {
  object_ = luabind::object();
  host_ = nullptr;
}

}  // namespace Tamberin
