/*
 * Makes the child window on a connection of its own that listens only for structure events, so
 * Gone can drain that queue and notice the host destroying the window. Once SDL has wrapped the
 * child, SelectInput asks SDL's connection for the input events. DestroyWrapper must run before
 * Destroy: it relies on Gone, which reports false once Destroy has closed the connection and reset
 * the flag.
 */
#include "platform/X11ChildWindow.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/X11Errors.h"

namespace platform {

namespace {

// The connection SDL reads for that window.
Display* SdlDisplay(SDL_Window* wrapper) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Null when the window is not an X11 one or SDL cannot describe it; callers then do nothing.
  if (!SDL_GetWindowWMInfo(wrapper, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

bool X11ChildWindow::Create(unsigned long host, int width, int height, std::string* error) {
  // A second Create on a live object fails without writing *error.
  if (display_) return false;
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    *error = "the X display cannot be opened";
    return false;
  }
  XWindowAttributes hostAttributes;
  // An unknown host id draws an X error, which would otherwise end the process.
  if (!WithoutXErrors(display_, [&] { return XGetWindowAttributes(display_, host, &hostAttributes) != 0; })) {
    *error = "the host window does not exist";
    // Closes the connection just opened, so a later Create starts afresh.
    Destroy();
    return false;
  }
  window_ = XCreateSimpleWindow(display_, host, 0, 0, unsigned(width), unsigned(height), 0, 0, 0);
  // DestroyNotify is all that Gone looks for on this connection.
  XSelectInput(display_, window_, StructureNotifyMask);
  XMapWindow(display_, window_);
  // Waits until the server has created and mapped the window, so SDL's own connection finds it
  // when it takes the id over.
  XSync(display_, False);
  return true;
}

void X11ChildWindow::SelectInput(SDL_Window* wrapper) {
  Display* sdlDisplay = SdlDisplay(wrapper);
  if (!sdlDisplay) return;
  // Selected on SDL's connection rather than this one, so the events land in the queue SDL reads;
  // this connection keeps its structure-only mask.
  XSelectInput(sdlDisplay, window_,
               FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask | ButtonPressMask |
                   ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask | PropertyChangeMask |
                   StructureNotifyMask | KeymapStateMask);
  XFlush(sdlDisplay);
}

bool X11ChildWindow::Gone() {
  if (!display_) return gone_;
  // This connection asked for the window's structure events only; the rest is SDL's business.
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    // Every pending event is drained, since nothing else reads this connection; the flag stays set
    // once seen.
    if (event.type == DestroyNotify && event.xdestroywindow.window == window_) gone_ = true;
  }
  return gone_;
}

void X11ChildWindow::DestroyWrapper(SDL_Window* wrapper) {
  // Guarded only once the host has destroyed the window; otherwise SDL destroys it normally.
  Display* sdlDisplay = Gone() ? SdlDisplay(wrapper) : nullptr;
  if (sdlDisplay)
    WithoutXErrors(sdlDisplay, [&] { return SDL_DestroyWindow(wrapper), true; });
  else
    SDL_DestroyWindow(wrapper);
}

void X11ChildWindow::Destroy() {
  if (!display_) return;
  // The host may have destroyed it a moment ago, unseen yet.
  if (window_ && !Gone()) WithoutXErrors(display_, [&] { return XDestroyWindow(display_, window_), true; });
  XCloseDisplay(display_);
  display_ = nullptr;
  window_ = 0;
  // Cleared so the object can Create again.
  gone_ = false;
}

}  // namespace platform
