// A callback into Lua: the function stored under a name in a Lua object the callback keeps alive,
// or, without an object (or with nil or false), the global function of that name. A failure in
// Lua is reported by the script host and dropped, so the caller goes on.
#pragma once

#include <string>

#include "Tamberin/Core/Script/CInvocationArg.h"
#include "Tamberin/Core/Script/CLuaObjectHolder.h"
#include "Tamberin/Core/Script/CScriptManager.h"

namespace Tamberin {

template <class T>
class CScriptInvocationArg : public CInvocationArg<T> {
 public:
  explicit CScriptInvocationArg(const std::string& functionName) : CScriptInvocationArg(functionName, {}) {}
  CScriptInvocationArg(const std::string& functionName, const luabind::object& object)
      : name_(functionName), object_(object) {}
  CScriptInvocationArg(const CScriptInvocationArg&) = delete;
  CScriptInvocationArg& operator=(const CScriptInvocationArg&) = delete;

  // The object is not passed: the function gets the argument alone. A missing field fails in
  // the call (reported) and does not fall back to the global function.
  void Invoke(T argument) override {
    CScriptManager* host = object_.GetHost();
    if (host && object_.Get()) {
      host->CallField(object_.Get(), name_, argument);
    } else {
      (host ? host : CScriptManager::Instance())->CallFunction<T>(name_, argument);
    }
  }

 private:
  std::string name_;
  CLuaObjectHolder object_;
};

}  // namespace Tamberin
