#include "platform/SdlClock.h"

#include <SDL.h>

namespace platform {

SdlClock::SdlClock() { SDL_InitSubSystem(SDL_INIT_TIMER); }

SdlClock::~SdlClock() { SDL_QuitSubSystem(SDL_INIT_TIMER); }

uint32_t SdlClock::Milliseconds() { return SDL_GetTicks(); }

void SdlClock::Sleep(uint32_t ms) { SDL_Delay(ms); }

void SdlClock::Spin() {}

}  // namespace platform
