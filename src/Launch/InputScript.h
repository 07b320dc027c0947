// Input for a test run, read from a text file: one event a line, "frame action arguments", played
// into the window before that frame runs. Actions: "move x y", "down button", "up button"
// (1 left, 2 right, 4 middle), "key vk [char]" (the character typed, as itself or a number),
// "keyup vk" and "close" (the player closes the window). Blank lines and lines starting with '#'
// are skipped.
#pragma once

#include <string>
#include <vector>

#include "platform/WindowMessage.h"

namespace Tamberin {

struct SScriptedInput {
  int frame = 0;
  platform::WindowMessage message;
};

// The events in frame order (a stable sort: one frame keeps the file's order); false with the
// line's number and what is wrong in *error for the first bad line.
bool ParseInputScript(const std::string& text, std::vector<SScriptedInput>* events, std::string* error);

}  // namespace Tamberin
