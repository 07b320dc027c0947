// Translation of SDL keys to virtual-key codes. Letters and digits follow the keycode so the
// keyboard layout is respected; Shift, Ctrl and Alt become the generic 0x10, 0x11 and 0x12.
#pragma once

#include <SDL_keyboard.h>

#include "platform/VirtualKeys.h"

namespace platform {

// 0 when the key has no virtual-key code.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace platform
