#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

MessageBoxHandler g_handler = nullptr;

// Whether a desktop could show a window: a display is named and the video driver is not headless.
bool DesktopAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

void ShowMessageBox(const char* caption, const char* text) {
  caption = caption ? caption : "";
  text = text ? text : "";
  if (g_handler) {
    g_handler(caption, text);
    return;
  }
  if (DesktopAvailable() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr) == 0) return;
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

void SetMessageBoxHandler(MessageBoxHandler handler) { g_handler = handler; }

}  // namespace platform
