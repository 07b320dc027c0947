// SDL events built by hand for one window, as the tests feed them to the translator or push them
// into SDL's queue.
#pragma once

#include <SDL_events.h>

namespace testsupport {

inline SDL_Event KeyEvent(Uint32 windowId, bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                          bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = windowId;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

inline SDL_Event ButtonEvent(Uint32 windowId, bool down, Uint8 button, int x, int y, Uint8 clicks = 1) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = windowId;
  event.button.button = button;
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  return event;
}

}  // namespace testsupport
