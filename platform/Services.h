// The platform facilities the engine runs on, chosen once when the engine starts: the desktop
// ones for the program, fakes for tests.
#pragma once

#include <memory>

#include "platform/Clock.h"
#include "platform/GraphicsDevice.h"
#include "platform/SoundBackEnd.h"
#include "platform/System.h"
#include "platform/Window.h"

namespace platform {

struct Services {
  std::shared_ptr<Clock> clock;
  std::shared_ptr<Window> window;
  std::shared_ptr<System> system;
  std::shared_ptr<GraphicsDevice> graphics;
  std::shared_ptr<SoundBackEnd> sound;
};

Services MakeDesktopServices();

}  // namespace platform
