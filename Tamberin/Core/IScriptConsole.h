// Where the script host shows Lua errors to the player: the console, once it exists.
#pragma once

#include <string>

namespace Tamberin {

class IScriptConsole {
 public:
  virtual ~IScriptConsole() = default;

  virtual void AddLine(const std::string& line) = 0;
  // Makes the console visible and gives it the keyboard.
  virtual void Show() = 0;
};

}  // namespace Tamberin
