/*
 * Builds the desktop set of services: an SDL clock, an SDL window, the Linux system facts, a GL
 * graphics device and an OpenAL sound back end, all new objects on each call.
 */
#include "platform/Services.h"

#include "platform/GlGraphicsDevice.h"
#include "platform/LinuxSystem.h"
#include "platform/SdlClock.h"
#include "platform/SdlWindow.h"
#include "platform/audio/OpenAlSoundBackEnd.h"

namespace platform {

Services MakeDesktopServices() {
  Services services;
  services.clock = std::make_shared<SdlClock>();
  services.window = std::make_shared<SdlWindow>();
  services.system = std::make_shared<LinuxSystem>();
  services.graphics = std::make_shared<GlGraphicsDevice>();
  services.sound = std::make_shared<OpenAlSoundBackEnd>();
  return services;
}

}  // namespace platform
