#include "platform/MessageBox.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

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

// The process that shows a box from this thread, 0 while none does. The box may be drawn by a
// forked copy of the process, which a killed game would leave on the screen, holding what the
// game held.
thread_local pid_t t_boxOwner = 0;

// In a child forked while this thread shows a box: it goes with the owner. Other children (a
// browser the game opened) outlive the game.
void FollowTheBoxOwner() {
  if (t_boxOwner == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The owner may have gone before the line above.
  if (getppid() != t_boxOwner) _exit(1);
}

bool ShowDesktopBox(const char* caption, const char* text) {
  static const bool followed = pthread_atfork(nullptr, nullptr, &FollowTheBoxOwner) == 0;
  (void)followed;
  t_boxOwner = getpid();
  const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr) == 0;
  t_boxOwner = 0;
  return shown;
}

}  // namespace

void ShowMessageBox(const char* caption, const char* text) {
  caption = caption ? caption : "";
  text = text ? text : "";
  if (g_handler) {
    g_handler(caption, text);
    return;
  }
  if (DesktopAvailable() && ShowDesktopBox(caption, text)) return;
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

void SetMessageBoxHandler(MessageBoxHandler handler) { g_handler = handler; }

}  // namespace platform
