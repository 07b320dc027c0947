/*
 * Around one request, swaps in a handler that only notes that an error arrived, then restores the
 * previous handler.
 */
#include "platform/X11Errors.h"

#include <X11/Xlib.h>

namespace platform {

namespace {

bool g_xError = false;

int NoteError(Display*, XErrorEvent*) {
  g_xError = true;
  return 0;
}

}  // namespace

bool WithoutXErrors(Display* display, const std::function<bool()>& request) {
  // Earlier requests' errors are drained first, so they reach the previous handler and not this
  // one.
  XSync(display, False);
  g_xError = false;
  auto previous = XSetErrorHandler(NoteError);
  const bool done = request();
  XSync(display, False);
  XSetErrorHandler(previous);
  return done && !g_xError;
}

}  // namespace platform
