// A Lua value the program keeps (a callback's target, a screen's script object). It stays alive
// in Lua while held, referenced through the main thread of its state whichever thread handed it
// over; the script host lets go of every held value before it closes its state, and holds none
// handed over while it closes, so a holder that outlives the host never touches a closed state.
#pragma once

#include <luabind/object.hpp>

namespace Tamberin {

class CScriptManager;

class CLuaObjectHolder {
 public:
  // An invalid object (no state) holds nothing.
  explicit CLuaObjectHolder(const luabind::object& object);
  ~CLuaObjectHolder();
  CLuaObjectHolder(const CLuaObjectHolder&) = delete;
  CLuaObjectHolder& operator=(const CLuaObjectHolder&) = delete;

  // The value, on the main thread.
  const luabind::object& Get() const { return object_; }
  // The host of the state the value lives in; null once that host is gone or when nothing is held.
  CScriptManager* GetHost() const { return host_; }

 private:
  friend class CScriptManager;
  void Forget();

  luabind::object object_;
  CScriptManager* host_ = nullptr;
};

}  // namespace Tamberin
