#include "Tamberin/Core/Script/CLuaObjectHolder.h"

#include "Tamberin/Core/Script/CScriptManager.h"

namespace Tamberin {

CLuaObjectHolder::CLuaObjectHolder(const luabind::object& object) {
  if (!object.is_valid()) return;
  host_ = CScriptManager::FromState(object.interpreter());
  // A closing host lets go of what it held; what a finalizer hands over is not held either.
  if (host_ && host_->IsClosing()) host_ = nullptr;
  if (!host_) return;
  // The reference is made through the main thread: a reference keeps the thread it was made on
  // to let go through, and the thread of a coroutine that made the call may be collected first.
  // The registry is shared by every thread, so the value is pushed straight on the main one.
  const CScriptManager::CCollectorHold hold(host_);
  object.push(host_->L_);
  object_ = luabind::object(luabind::from_stack(host_->L_, -1));
  lua_pop(host_->L_, 1);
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
