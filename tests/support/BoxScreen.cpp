/*
 * The constructor points DISPLAY and SDL at the Xvfb screen before connecting a desktop;
 * ShowInCopy forks the showing code.
 */
#include "BoxScreen.h"

#include <unistd.h>

#include "ProcessTable.h"

namespace testsupport {

BoxScreen::BoxScreen() {
  if (screen_.Display().empty()) return;
  environment_.Set("DISPLAY", screen_.Display().c_str());
  environment_.Set("SDL_VIDEODRIVER", "x11");
  environment_.Set("WAYLAND_DISPLAY", nullptr);
  desktop_ = std::make_unique<X11Desktop>();
}

pid_t BoxScreen::ShowInCopy(const char* caption, const std::function<void()>& show) {
  const pid_t copy = fork();
  if (copy == 0) {
    show();
    _exit(0);
  }
  if (copy < 0) return -1;
  // Waiting on the copy's end too keeps a copy that fails before showing from stalling the test.
  WaitUntil([&] { return Shows(caption) || HasEnded(copy); });
  return copy;
}

}  // namespace testsupport
