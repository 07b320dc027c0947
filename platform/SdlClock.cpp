/*
 * Passes the clock calls on to SDL's tick counter and delay; Spin does nothing.
 */
#include "platform/SdlClock.h"

#include <SDL.h>

namespace platform {

uint32_t SdlClock::Milliseconds() { return SDL_GetTicks(); }

void SdlClock::Sleep(uint32_t ms) { SDL_Delay(ms); }

void SdlClock::Spin() {}

}  // namespace platform
