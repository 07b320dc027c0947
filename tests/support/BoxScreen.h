// An X server of the test's own for a message box that a forked copy of the test shows, as a
// game does at start: SDL draws there with its X11 driver, the test finds the box through an
// X11Desktop and can then kill the copy as a user kills a game.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>

#include "ScopedEnv.h"
#include "X11Desktop.h"
#include "XvfbScreen.h"

namespace testsupport {

class BoxScreen {
 public:
  BoxScreen();

  // Whether the server runs and the test is connected to it.
  bool Ready() const { return desktop_ && desktop_->Connected(); }
  // Forks a copy that runs `show` (which shows a box titled `caption`) and ends. Returns once the
  // box shows or the copy has ended: the copy's pid, or -1 when there is none.
  pid_t ShowInCopy(const char* caption, const std::function<void()>& show);
  bool Shows(const char* caption) { return desktop_->FindWindowTitled(caption) != 0; }

 private:
  XvfbScreen screen_{640, 480};
  ScopedEnv environment_;
  std::unique_ptr<X11Desktop> desktop_;
};

}  // namespace testsupport
